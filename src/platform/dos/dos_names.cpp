#include "platform/dos/dos_names.h"

#include <cstring>

namespace platform {

namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionLength = 3;

char UpperCharacter(char character) {
  return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

// Splits at the only point; false for a second point or fields too long.
bool SplitName(std::string_view name, std::string_view& base, std::string_view& extension) {
  const size_t point = name.find('.');
  base = name.substr(0, point);
  extension = point == std::string_view::npos ? std::string_view() : name.substr(point + 1);
  if (extension.find('.') != std::string_view::npos) return false;
  return !base.empty() && base.size() <= kBaseLength && extension.size() <= kExtensionLength;
}

// Fills one field from a part of a name or pattern; "*" makes the rest of the field "?".
void FillField(std::string_view part, char* field, size_t length) {
  std::memset(field, ' ', length);
  for (size_t i = 0; i < part.size() && i < length; ++i) {
    if (part[i] == '*') {
      std::memset(field + i, '?', length - i);
      return;
    }
    field[i] = UpperCharacter(part[i]);
  }
}

}  // namespace

bool IsDosNameCharacter(char character) {
  if (character <= ' ' || character > '~') return false;
  return std::strchr("\"*+,./:;<=>?[\\]|", character) == nullptr;
}

bool IsValidDosName(std::string_view name) {
  std::string_view base, extension;
  if (!SplitName(name, base, extension)) return false;
  for (char character : name) {
    if (character != '.' && !IsDosNameCharacter(character)) return false;
  }
  return true;
}

std::string UpperDosName(std::string_view name) {
  std::string upper(name);
  for (char& character : upper) character = UpperCharacter(character);
  return upper;
}

bool PatternFields(std::string_view pattern, NameFields& fields) {
  std::string_view base, extension;
  if (!SplitName(pattern, base, extension)) return false;
  for (char character : pattern) {
    if (character != '.' && character != '*' && character != '?' &&
        !IsDosNameCharacter(character)) {
      return false;
    }
  }
  FillField(base, fields.data(), kBaseLength);
  FillField(extension, fields.data() + kBaseLength, kExtensionLength);
  return true;
}

bool MatchesPattern(const NameFields& pattern, std::string_view name) {
  NameFields entry;
  if (name == "." || name == "..") {
    entry.fill(' ');
    std::memcpy(entry.data(), name.data(), name.size());
  } else {
    const size_t point = name.find('.');
    const std::string_view extension =
        point == std::string_view::npos ? std::string_view() : name.substr(point + 1);
    FillField(name.substr(0, point), entry.data(), kBaseLength);
    FillField(extension, entry.data() + kBaseLength, kExtensionLength);
  }
  for (size_t i = 0; i < entry.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != entry[i]) return false;
  }
  return true;
}

}  // namespace platform
