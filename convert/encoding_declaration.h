// Finds the encoding a page declares for itself, as a browser's encoding sniffing does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How many bytes at the page's start are looked through for a declaration.
constexpr std::size_t kDeclarationBytes = 1024;

// The label of the encoding the page's start declares, trimmed and in small letters: "utf-8"
// for a UTF-8 byte order mark, else that of the first meta element in pageStart (up to
// kDeclarationBytes) that gives one, by charset="..." or by http-equiv="Content-Type" with a
// content of "...; charset=...". Empty when it declares none. Comments and the attributes of
// other tags are passed over, so a "<meta" inside them declares nothing.
std::string DeclaredEncodingLabel(std::string_view pageStart);
