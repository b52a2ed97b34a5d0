#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

// The program's exe carries a manifest for the common controls version 6 (cue banners, visual
// styles) and per-monitor DPI awareness; this test binary has none, so it sets up the same for
// its main thread before the first test.
namespace {

constexpr char MANIFEST[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
</assembly>
)";

class CommonControlsV6 : public ::testing::Environment {
 public:
  void SetUp() override {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    path_ = std::wstring(folder) + L"motrelle_toolkit_tests.manifest";
    std::ofstream(path_.c_str(), std::ios::binary) << MANIFEST;
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.lpSource = path_.c_str();
    context_ = CreateActCtxW(&context);
    ASSERT_NE(context_, INVALID_HANDLE_VALUE) << "no activation context, error " << GetLastError();
    ASSERT_TRUE(ActivateActCtx(context_, &cookie_));
  }
  void TearDown() override {
    if (context_ == INVALID_HANDLE_VALUE) return;
    DeactivateActCtx(0, cookie_);
    ReleaseActCtx(context_);
    DeleteFileW(path_.c_str());
  }

 private:
  std::wstring path_;
  HANDLE context_ = INVALID_HANDLE_VALUE;
  ULONG_PTR cookie_ = 0;
};

const auto* const ENVIRONMENT = ::testing::AddGlobalTestEnvironment(new CommonControlsV6);

}  // namespace
