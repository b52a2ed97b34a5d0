#include "app/entry.h"

int main() { return app::motrelle_main(platform::native_platform()); }
