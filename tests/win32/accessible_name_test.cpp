#include <gtest/gtest.h>
#include <windows.h>
// oleacc.h and servprov.h need the types of windows.h.
#include <oleacc.h>
#include <servprov.h>

#include "platform/win32/handles.h"
#include "platform/win32/toolkit/accessible_name.h"

// The object a control answers screen readers with keeps COM's rules: one identity whatever it
// is asked for, and no interface of the system's object behind it, which would be unnamed.
namespace {

// A GUID no object answers.
constexpr GUID UNKNOWN_IID = {
    0x4d6f7472, 0x656c, 0x6c65, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};

TEST(AccessibleName, TheObjectIsItselfWhateverItIsAskedFor) {
  const win32::UniqueHwnd control(CreateWindowExW(0, L"BUTTON", L"&Start", WS_POPUP, 0, 0, 80, 20,
                                                  nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(control);
  IAccessible* object = win32::named_accessible(control.get(), L"Start (F6)");
  ASSERT_NE(object, nullptr);
  IUnknown* identity = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);

  for (const GUID& own : {IID_IUnknown, IID_IDispatch, win32::ACCESSIBLE_IID}) {
    IUnknown* answer = nullptr;
    ASSERT_EQ(object->QueryInterface(own, reinterpret_cast<void**>(&answer)), S_OK);
    IUnknown* its_identity = nullptr;
    answer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&its_identity));
    EXPECT_EQ(its_identity, identity);
    its_identity->Release();
    answer->Release();
  }
  // What the system's object answers besides (its window, its children as a list, services,
  // its own marshalling) would be another object, without the program's name.
  const struct {
    GUID iid;
    const char* name;
  } others[] = {{IID_IEnumVARIANT, "IEnumVARIANT"},
                {IID_IOleWindow, "IOleWindow"},
                {IID_IServiceProvider, "IServiceProvider"},
                {IID_IMarshal, "IMarshal"},
                {UNKNOWN_IID, "an unknown interface"}};
  for (const auto& other : others) {
    void* answer = &identity;  // anything but nullptr
    EXPECT_EQ(object->QueryInterface(other.iid, &answer), E_NOINTERFACE) << other.name;
    EXPECT_EQ(answer, nullptr) << other.name;
    if (answer) static_cast<IUnknown*>(answer)->Release();
  }
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  ASSERT_EQ(object->get_accName(self, &name), S_OK);
  EXPECT_STREQ(name, L"Start (F6)");
  SysFreeString(name);
  identity->Release();
  object->Release();
}

}  // namespace
