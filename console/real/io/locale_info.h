#pragma once
// The character set of the locale in force.

namespace console {

bool locale_is_utf8();

}  // namespace console
