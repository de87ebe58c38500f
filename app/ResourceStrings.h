// User-visible texts, pictures and the terms text from the resource library, by id or name.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The string with the id from a library; nullopt when the library is null or has no such (non-empty) string.
std::optional<std::string> LookupResourceString(HMODULE library, unsigned id);

// The string with the id from the program's resource library, or "Res Error, Obj: " and the id.
std::string LoadStrFromRes(unsigned id);

// The text with its first "%s" replaced by value; nothing else in the text is special, so a "%" anywhere
// else stays as it is.
std::string SubstituteParam(std::string_view text, std::string_view value);

// LoadStrFromRes with its "%s" replaced by value.
std::string LoadStrFromRes_Param(unsigned id, std::string_view value);

// The bytes of the JPEG resource of that name; empty when it is missing.
std::vector<std::uint8_t> LoadJPEGFromRes(const std::string& name);

// The TEXT resource of that name (UTF-8); nullopt when it is missing.
std::optional<std::string> LoadTextFromRes(const std::string& name);

// The bytes of a resource of any type from a library; empty when it is missing.
std::vector<std::uint8_t> LoadResourceBytes(HMODULE library, const std::string& name, const wchar_t* type);

}  // namespace kestrune
