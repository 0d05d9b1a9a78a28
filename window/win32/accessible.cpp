// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/accessible.h"

#include <oleacc.h>

#include "platform/win32/utf16.h"
#include "window/rules.h"

namespace tavrel::win32 {
namespace {

// UI Automation's LiveSetting property and its value Polite, which mingw-w64's headers lack.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
// The annotation service; its identifiers are spelled out, as mingw-w64's import library offers
// them only as DLL data, which a static link cannot reach.
constexpr GUID kAccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

constexpr GUID kNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr GUID kDescriptionProperty = {
    0x4d48dfe4, 0xbd3f, 0x491f, {0xa6, 0x48, 0x49, 0x2d, 0x6f, 0x20, 0xc5, 0x88}};

IAccPropServices* Services() {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                kAccPropServicesInterface, reinterpret_cast<void**>(&services)))) {
        return nullptr;
    }
    return services;
}

}  // namespace

void MarkLiveRegion(HWND label) {
    IAccPropServices* services = Services();
    if (services == nullptr) return;
    // Zero-initialised is VariantInit's VT_EMPTY, without importing oleaut32 for it.
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    services->SetHwndProp(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          kLiveSettingProperty, polite);
    services->SetHwndPropStr(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             kDescriptionProperty, Utf16(rules::kCopyDescription).c_str());
    services->Release();
}

void SetAccessibleName(HWND label, std::string_view name) {
    IAccPropServices* services = Services();
    if (services == nullptr) return;
    services->SetHwndPropStr(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kNameProperty,
                             Utf16(name).c_str());
    services->Release();
}

}  // namespace tavrel::win32
