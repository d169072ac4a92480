/*
 * Compares the codeset name of the current locale with two exact spellings, case included.
 */
#include "console/real/io/locale_info.h"

#include <langinfo.h>

#include <cstring>

namespace console {

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace console
