#include "platform/win32/toolkit/accessible_name.h"

// oleacc.h needs the types of windows.h.
#include <oleacc.h>

#include <atomic>
#include <memory>

#include "platform/win32/toolkit/subclass_chain.h"

namespace win32 {

namespace {

constexpr UINT_PTR NAME_SUBCLASS = 5;

template <class F>
F function_of(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

// COM and the accessibility library, loaded when a screen reader first asks: most runs of the
// program never do, and loading them with all they bring along costs every start time and
// memory (bench/win32/startup.cpp measures how much).
struct Accessibility {
  decltype(&CoInitializeEx) join = nullptr;
  decltype(&CoUninitialize) leave = nullptr;
  decltype(&CreateStdAccessibleObject) standard_object = nullptr;
  decltype(&LresultFromObject) lend = nullptr;
  decltype(&SysAllocStringLen) string = nullptr;
  bool loaded() const { return join && leave && standard_object && lend && string; }
};

const Accessibility& accessibility() {
  static const Accessibility LOADED = [] {
    Accessibility a;
    HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    a.join = function_of<decltype(a.join)>(ole32, "CoInitializeEx");
    a.leave = function_of<decltype(a.leave)>(ole32, "CoUninitialize");
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    a.standard_object =
        function_of<decltype(a.standard_object)>(oleacc, "CreateStdAccessibleObject");
    a.lend = function_of<decltype(a.lend)>(oleacc, "LresultFromObject");
    a.string = function_of<decltype(a.string)>(LoadLibraryW(L"oleaut32.dll"), "SysAllocStringLen");
    return a;
  }();
  return LOADED;
}

// The system's object for the control, with the program's name for the control itself; its
// children and everything else are the system's.
class NamedAccessible final : public IAccessible {
 public:
  NamedAccessible(IAccessible* inner, std::wstring name) : inner_(inner), name_(std::move(name)) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, ACCESSIBLE_IID)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // Only what this object is itself: an interface of the inner object would be an object of
    // another identity, and one without the program's name (an inner IMarshal would hand the
    // unnamed object to the screen reader). Marshalling asked for here gets the standard one.
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return inner_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = accessibility().string(name_.data(), static_cast<UINT>(name_.size()));
    return *name ? S_OK : E_OUTOFMEMORY;
  }

  // The rest is the system's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return inner_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* error,
                                   UINT* bad) override {
    return inner_->Invoke(id, riid, lcid, flags, params, result, error, bad);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return inner_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return inner_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return inner_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return inner_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return inner_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return inner_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return inner_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return inner_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return inner_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return inner_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return inner_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return inner_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return inner_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                        VARIANT child) override {
    return inner_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return inner_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return inner_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return inner_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() { inner_->Release(); }
  IAccessible* inner_;
  std::wstring name_;
  std::atomic<ULONG> references_{1};
};

// The system's object, or nothing when it can't be made: the request then gets no answer of
// ours and the system makes its own.
LRESULT answer(HWND control, WPARAM flags, const std::wstring& name) {
  IAccessible* named = named_accessible(control, name);
  if (!named) return 0;
  const LRESULT result = accessibility().lend(ACCESSIBLE_IID, flags, named);
  named->Release();
  return result > 0 ? result : 0;
}

struct Named {
  ComApartment* apartment;
  std::function<std::wstring()> name;
};

LRESULT CALLBACK name_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* named = reinterpret_cast<Named*>(data);
  if (msg == WM_GETOBJECT && static_cast<LONG>(lp) == static_cast<LONG>(OBJID_CLIENT) &&
      named->apartment->join()) {
    if (const LRESULT answered = answer(hwnd, wp, named->name())) return answered;
  }
  if (msg == WM_NCDESTROY) {
    remove_subclass(hwnd, name_proc, NAME_SUBCLASS);
    const LRESULT result = call_next_proc(hwnd, msg, wp, lp);
    delete named;
    return result;
  }
  return call_next_proc(hwnd, msg, wp, lp);
}

}  // namespace

IAccessible* named_accessible(HWND control, const std::wstring& name) {
  IAccessible* inner = nullptr;
  if (FAILED(accessibility().standard_object(control, static_cast<LONG>(OBJID_CLIENT),
                                             ACCESSIBLE_IID, reinterpret_cast<void**>(&inner))) ||
      !inner) {
    return nullptr;
  }
  return new NamedAccessible(inner, name);
}

void name_for_screen_readers(HWND control, ComApartment& apartment,
                             std::function<std::wstring()> name) {
  auto owned = std::make_unique<Named>(Named{&apartment, std::move(name)});
  if (add_subclass(control, name_proc, NAME_SUBCLASS, reinterpret_cast<DWORD_PTR>(owned.get()))) {
    (void)owned.release();  // the subclass deletes it with the window
  }
}

bool ComApartment::join() {
  if (tried_) return joined_;
  tried_ = true;
  const Accessibility& a = accessibility();
  // S_FALSE too: each success is undone once.
  joined_ = a.loaded() && SUCCEEDED(a.join(nullptr, COINIT_APARTMENTTHREADED));
  return joined_;
}

ComApartment::~ComApartment() {
  if (joined_) accessibility().leave();
}

}  // namespace win32
