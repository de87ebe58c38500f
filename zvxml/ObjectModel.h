// The platform's XML object model as this module uses it: the interfaces of <msxml.h> and the GUIDs
// that MinGW's import libraries leave undefined (defined in ObjectModel.cpp).
#pragma once

#include <windows.h>
#include <msxml.h>
#include <ocidl.h>
#include <wrl/client.h>

namespace zvxml {

using Microsoft::WRL::ComPtr;

}  // namespace zvxml
