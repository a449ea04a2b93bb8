/*
 * Holds an INI file in memory as a list of sections, each a list of raw lines, plus preamble lines
 * from before the first header. Load parses the file's text into that shape, applying the class's
 * option flags to each line. Merge appends the result and folds duplicate sections. FindItemIndex
 * finds sections without regard to case, starting from the last one found, and writers change
 * lines in place and set modified_ only on a real change. FlushFile writes everything back in one
 * atomic replace; it runs before another file is loaded and from the destructor. TBiggerIniFile
 * adds colours, whole-section writes and numbered lists on the same store.
 */
#include "device/big_ini_file.h"

#include "platform/text_compare.h"

#include <cerrno>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/ini_parse.h"
#include "platform/ini_text.h"
#include "platform/int_text.h"
#include "platform/program_paths.h"
#include "platform/strprintf.h"

namespace quenlet {
namespace {

// Load drops a line holding only this byte.
constexpr char kEndOfFileMark = 26;

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

bool IsSectionHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// "[" + name + "]" must fit a short-string line to be read back as a header.
bool StorableSectionName(std::string_view name) {
  // The two brackets count against the line limit, so a name at most kShortStringLength - 2
  // characters long still fits.
  return name.size() + 2 <= kShortStringLength && !HasLineBreak(name);
}

// A line the store writes must read back as the same line of the same section.
bool StorableLine(std::string_view line) {
  // A value line shaped like "[x]" would read back as a section header, so it is refused.
  return !HasLineBreak(line) && !IsSectionHeader(line);
}

[[noreturn]] void ThrowReadError(const std::string& path, int error) {
  throw IniStoreError(strprintf("Cannot read INI file '%s': %s", path.c_str(),
                                std::system_category().message(error).c_str()));
}

// The file's bytes; nullopt when there is no such file. A file that cannot
// be read, or is refused for its size, throws.
std::optional<std::string> ReadStoreText(const std::string& path) {
  IniText read = ReadIniText(path);
  switch (read.status) {
    case IniText::Status::kRead:
      return std::move(read.bytes);
    case IniText::Status::kMissing:
      return std::nullopt;
    case IniText::Status::kTooLarge:
      throw IniStoreError(RefusedFileText({path, read.size}));
    case IniText::Status::kFailed:
      break;
  }
  // kFailed leaves the switch and reaches this throw; ThrowReadError never returns, so no return
  // is needed after it.
  ThrowReadError(path, read.error);
}

// Positive decimal text as the store writes numbers ("1", not "01" or "+1").
std::optional<uint32_t> CanonicalNumber(std::string_view text) {
  // Ten digits are enough for any value up to 0x7FFFFFFF; a leading '0' rules out "0" itself as
  // well as padded forms.
  if (text.empty() || text.size() > 10 || text[0] == '0') return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > 0x7FFFFFFF) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

// ---------------------------------------------------------------- loading

TBigIniFile::LoadedFile TBigIniFile::Load(const std::string& file_name) const {
  LoadedFile loaded;
  auto data = ReadStoreText(file_name);
  if (!data) return loaded;
  std::string_view text(*data);
  loaded.bom = HasByteOrderMark(text);
  if (loaded.bom) text.remove_prefix(kUtf8ByteOrderMark.size());
  LineList* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == text.npos ? text.size() : end + 1;
    if (end == text.npos) end = text.size();
    // A CR before the LF is dropped, so CR LF and LF files load the same.
    if (end > pos && text[end - 1] == '\r') --end;
    // Each line is cut to kShortStringLength characters, and only the cut line is kept, so the
    // rest of a longer line is gone once the file is flushed.
    std::string_view view = text.substr(pos, std::min(end - pos, kShortStringLength));
    pos = next;

    if (view.size() == 1 && view[0] == kEndOfFileMark) continue;
    if (SkipCommentLines && !view.empty() && view[0] == ';') continue;
    // These checks see the line before any trimming, so a line of blanks gets past them even if
    // TrimLineEnd empties it later.
    if (view.empty()) continue;
    // "[]" also passes and opens a section with an empty name.
    if (IsSectionHeader(view)) {
      int32_t index = loaded.sections.Add(std::string(view.substr(1, view.size() - 2)));
      current = &loaded.sections.SectionItems(index);
      continue;
    }

    std::string line(view);
    size_t eq = line.find('=');
    // Blanks and tabs on both sides of the first '=' go, so "Key = 5" becomes "Key=5"; eq moves
    // left with each blank removed and still points at the '='.
    if (TrimAroundEquals && eq != line.npos) {
      while (eq > 0 && IsBlankOrTab(line[eq - 1])) line.erase(--eq, 1);
      while (eq > 0 && eq + 1 < line.size() && IsBlankOrTab(line[eq + 1])) line.erase(eq + 1, 1);
    }
    // Quotes come off only when the value is at least two characters long and begins and ends with
    // the same quote: Key="a b" gives Key=a b, while Key=" stays.
    if (StripQuotes && eq != line.npos && eq > 0 && line.size() - eq - 1 >= 2) {
      char quote = line[eq + 1];
      if ((quote == '"' || quote == '\'') && line.back() == quote) {
        line.pop_back();
        line.erase(eq + 1, 1);
      }
    }
    // Every trailing byte below '!' is removed, which covers spaces, tabs and control bytes.
    if (TrimLineEnd) {
      while (!line.empty() && static_cast<unsigned char>(line.back()) < '!') line.pop_back();
    }
    // Removing blanks never drops the '=', so eq from before the trimming still tells whether the
    // line has one.
    if (RequireEquals && eq == line.npos) continue;
    (current ? *current : loaded.preamble).push_back(std::move(line));
  }
  return loaded;
}

void TBigIniFile::Merge(LoadedFile loaded) {
  // Section indexes can shift when duplicates are erased below, so the cached start goes back to
  // 0.
  last_section_index_ = 0;
  for (int32_t i = 0; i < loaded.sections.Count(); ++i) {
    sections_.Add(loaded.sections.Strings(i), std::move(loaded.sections.SectionItems(i)));
  }
  preamble_.insert(preamble_.end(), std::make_move_iterator(loaded.preamble.begin()),
                   std::make_move_iterator(loaded.preamble.end()));
  // Duplicates are merged in memory only: reading never rewrites the file.
  sections_.EraseDuplicates(DuplicateSectionHandler);
}

TBigIniFile::TBigIniFile(const std::string& file_name) {
  SetFileName(file_name);
}

TBigIniFile::~TBigIniFile() {
  try {
    // Unsaved changes are written on destruction, but a failure here is lost; callers that must
    // know call FlushFile first.
    FlushFile();
  } catch (...) {
    // Nothing can be reported from here; writers check FlushFile themselves.
  }
}

bool TBigIniFile::SetFileName(const std::string& file_name) {
  // Pending changes go to the current file before another is loaded; if that write fails, nothing
  // changes and the old file stays in use.
  if (!FlushFile()) return false;
  LoadedFile loaded;
  // An empty name gives an empty store with no file behind it, for which FlushFile only clears
  // modified_.
  if (!file_name.empty()) loaded = Load(file_name);
  ClearSectionList();
  file_name_ = file_name;
  bom_ = loaded.bom;
  Merge(std::move(loaded));
  // Freshly loaded content counts as unchanged, even after Merge folded duplicate sections.
  modified_ = false;
  return true;
}

void TBigIniFile::AppendFromFile(const std::string& file_name) {
  // Merge leaves modified_ as it was, so the appended lines reach the file only through a later
  // change.
  Merge(Load(file_name));
}

void TBigIniFile::ClearSectionList() {
  sections_.Clear();
  preamble_.clear();
}

// ---------------------------------------------------------------- look-ups

int32_t TBigIniFile::FindItemIndex(const std::string& section, const std::string& key, bool create,
                                   LineList*& lines) {
  const std::string name = ShortString(section);
  lines = nullptr;
  const int32_t count = sections_.Count();
  // Starting at the last section found lets repeated look-ups in one section match at the first
  // comparison; the modulo wraps round to cover every section.
  const int32_t start = last_section_index_ < count ? last_section_index_ : 0;
  for (int32_t n = 0; n < count; ++n) {
    int32_t i = (start + n) % count;
    if (SameTextNoCase(sections_.Strings(i), name)) {
      last_section_index_ = i;
      lines = &sections_.SectionItems(i);
      // -1 here means the section exists but the key does not; lines still points at the section.
      return IndexOfName(*lines, ShortString(key));
    }
  }
  // With create set, a missing section is appended and lines points at its empty list, while the
  // result stays -1.
  if (create) {
    last_section_index_ = sections_.Add(name);
    lines = &sections_.SectionItems(last_section_index_);
  }
  return -1;
}

std::string TBigIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& default_value) {
  LineList* lines = nullptr;
  int32_t index = FindItemIndex(section, key, false, lines);
  if (index < 0) return ShortString(default_value);
  const std::string& line = (*lines)[static_cast<size_t>(index)];
  // The value is the part after the key and its '='.
  return ShortString(std::string_view(line).substr(KeyLength(line) + 1));
}

int32_t TBigIniFile::ReadInteger(const std::string& section, const std::string& key,
                                 int32_t default_value) {
  const std::string text = ReadString(section, key, "");
  // A missing or empty value and a value StrToInt rejects all give the default.
  if (text.empty()) return default_value;
  try {
    return StrToInt(text);
  } catch (const ConversionError&) {
    return default_value;
  }
}

bool TBigIniFile::ReadBool(const std::string& section, const std::string& key, bool default_value) {
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

void TBigIniFile::ReadSection(const std::string& section, LineList& list) {
  int32_t index = sections_.IndexOf(ShortString(section));
  if (index < 0) return;
  for (const std::string& line : sections_.SectionItems(index)) {
    size_t key = KeyLength(line);
    // A line without '=' adds an empty name, so the list has one entry per line of the section.
    list.push_back(key == line.npos ? std::string() : line.substr(0, key));
  }
}

void TBigIniFile::ReadSections(LineList& list) {
  list.clear();
  for (int32_t i = 0; i < sections_.Count(); ++i) list.push_back(sections_.Strings(i));
}

void TBigIniFile::ReadSectionValues(const std::string& section, LineList& list) {
  int32_t index = sections_.IndexOf(ShortString(section));
  if (index < 0) return;
  const LineList& lines = sections_.SectionItems(index);
  list.insert(list.end(), lines.begin(), lines.end());
}

void TBigIniFile::ReadAll(LineList& list) {
  for (int32_t i = 0; i < sections_.Count(); ++i) {
    const LineList& lines = sections_.SectionItems(i);
    // Empty sections are left out, as FlushFile leaves them out of the file.
    if (lines.empty()) continue;
    list.push_back("[" + sections_.Strings(i) + "]");
    list.insert(list.end(), lines.begin(), lines.end());
    list.emplace_back();
  }
}

// ---------------------------------------------------------------- writes

bool TBigIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  const std::string name = ShortString(section);
  const std::string k = ShortString(key);
  const std::string v = ShortString(value);
  // An empty key erases the whole section; when section and value are empty as well, the call only
  // flushes pending changes.
  if (k.empty()) {
    if (name.empty() && v.empty()) return FlushFile();
    EraseSection(name);
    return true;
  }
  // The key must survive the cut to a line with its "=" and read back as itself.
  if (!StorableSectionName(name) || k.size() >= kShortStringLength || k.find('=') != k.npos ||
      HasLineBreak(k) || HasLineBreak(v)) {
    return false;
  }
  // The whole line is cut again, so a long value is shortened to what fits after the key.
  const std::string line = ShortString(k + "=" + v);
  if (!StorableLine(line)) return false;
  LineList* lines = nullptr;
  // With create set, the section exists after this call, so lines is not null below.
  int32_t index = FindItemIndex(name, k, true, lines);
  if (index < 0) {
    lines->push_back(line);
    modified_ = true;
  } else if ((*lines)[static_cast<size_t>(index)] != line) {
    (*lines)[static_cast<size_t>(index)] = line;
    modified_ = true;
  }
  return true;
}

bool TBigIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  return WriteString(section, key, strprintf("%d", value));
}

bool TBigIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

void TBigIniFile::EraseSection(const std::string& section) {
  int32_t index = sections_.IndexOf(ShortString(section));
  if (index < 0) return;
  sections_.Delete(index);
  modified_ = true;
  // The cached start index must stay inside the list after a section goes.
  if (last_section_index_ >= sections_.Count()) last_section_index_ = 0;
}

void TBigIniFile::DeleteKey(const std::string& section, const std::string& key) {
  // No section is created for a key that cannot be there.
  LineList* lines = nullptr;
  int32_t index = FindItemIndex(section, key, false, lines);
  if (index < 0) return;
  lines->erase(lines->begin() + index);
  modified_ = true;
}

bool TBigIniFile::FlushFile() {
  if (!modified_) return true;
  if (file_name_.empty()) {
    modified_ = false;
    return true;
  }
  // The byte order mark is written back only when the loaded file had one.
  std::string text(bom_ ? kUtf8ByteOrderMark : std::string_view());
  for (const std::string& line : preamble_) text.append(line).append("\r\n");
  for (int32_t i = 0; i < sections_.Count(); ++i) {
    const LineList& lines = sections_.SectionItems(i);
    if (lines.empty()) continue;
    text.append("[").append(sections_.Strings(i)).append("]\r\n");
    for (const std::string& line : lines) text.append(line).append("\r\n");
    // A blank line follows each section; sections with no lines are not written, so they vanish
    // from the file.
    text.append("\r\n");
  }
  // After a failed replace modified_ stays set, so the next flush or the destructor tries again.
  if (!ReplaceFileAtomically(file_name_, text)) return false;
  modified_ = false;
  return true;
}

// ---------------------------------------------------------------- TBiggerIniFile

int32_t TBiggerIniFile::ReadColor(const std::string& section, const std::string& key,
                                  int32_t default_value) {
  // The default takes the same text path as a stored value: 0x00FF8000 becomes "00FF8000" and is
  // read back with a '$' prefix as hex.
  const std::string text =
      ReadString(section, key, strprintf("%08X", static_cast<uint32_t>(default_value)));
  return StrToInt("$" + text);
}

bool TBiggerIniFile::WriteColor(const std::string& section, const std::string& key, int32_t value) {
  // Eight hex digits of the value's bit pattern, so negative values read back the same.
  return WriteString(section, key, strprintf("%08X", static_cast<uint32_t>(value)));
}

bool TBiggerIniFile::WriteSectionValues(const std::string& section, const LineList& list) {
  const std::string name = ShortString(section);
  if (!StorableSectionName(name)) return false;
  LineList wanted;
  wanted.reserve(list.size());
  for (const std::string& line : list) {
    wanted.push_back(ShortString(line));
    // One line that would not read back as itself aborts the whole write before the store changes.
    if (!StorableLine(wanted.back())) return false;
  }
  int32_t index = SectionList().IndexOf(name);
  if (index < 0) {
    SectionList().Add(name, std::move(wanted));
    MarkModified();
    return true;
  }
  LineList& lines = SectionList().SectionItems(index);
  // A different line count replaces the section outright; with the same count only lines that
  // differ are changed, so an identical list leaves the modified state alone.
  if (lines.size() != wanted.size()) {
    lines = std::move(wanted);
    MarkModified();
    return true;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != wanted[i]) {
      lines[i] = std::move(wanted[i]);
      MarkModified();
    }
  }
  return true;
}

void TBiggerIniFile::ReadNumberedList(const std::string& section, LineList& list,
                                      const std::string& default_value) {
  int32_t count = ReadInteger(section, "Count", 0);
  // A section of n lines holds at most n numbered keys; a larger Count comes
  // from a damaged file and must not make up millions of entries.
  LineList* lines = nullptr;
  // Only the section's line list is needed; the key index returned is ignored.
  FindItemIndex(section, "Count", false, lines);
  if (!lines || count <= 0) return;
  // Example: Count=1000000 in a section of 3 lines reads only keys 1 to 3.
  if (static_cast<size_t>(count) > lines->size()) count = static_cast<int32_t>(lines->size());
  for (int32_t i = 1; i <= count; ++i) {
    list.push_back(ReadString(section, strprintf("%d", i), default_value));
  }
}

bool TBiggerIniFile::WriteNumberedList(const std::string& section, const LineList& list) {
  const std::string name = ShortString(section);
  if (!StorableSectionName(name)) return false;
  for (const std::string& item : list) {
    if (HasLineBreak(ShortString(item))) return false;
  }
  LineList* lines = nullptr;
  FindItemIndex(name, "Count", false, lines);
  // A copy of the section before any change, to tell at the end whether the rewrite left it line
  // for line as it was.
  const LineList before = lines ? *lines : LineList{};
  const int32_t old_count = ReadInteger(name, "Count", 0);

  WriteInteger(name, "Count", static_cast<int32_t>(list.size()));
  // True when the store was changed already, before this call or by the new Count; the comparison
  // at the end must then not clear the flag.
  const bool modified_by_count = Modified();

  // Drop keys "1" to the old Count: the first line of each, as DeleteKey
  // would, found in one pass however large the old Count claims to be.
  FindItemIndex(name, "Count", false, lines);
  std::unordered_set<uint32_t> deleted;
  for (size_t i = 0; i < lines->size();) {
    const std::string& line = (*lines)[i];
    size_t key = KeyLength(line);
    auto number =
        key == line.npos ? std::nullopt : CanonicalNumber(std::string_view(line).substr(0, key));
    // deleted holds the numbers already erased. Example: old Count 2 with lines Count=3, 1=a, 2=b,
    // 2=c erases 1=a and 2=b and keeps 2=c and Count=3. Numbers above the old Count stay as well.
    if (number && *number <= static_cast<uint32_t>(std::max(old_count, 0)) &&
        deleted.insert(*number).second) {
      lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(i));
      MarkModified();
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // Each key from 1 to n goes onto a leftover line of that key or is appended to the section.
    WriteString(name, strprintf("%zu", i + 1), list[i]);
  }
  if (!modified_by_count) {
    FindItemIndex(name, "Count", false, lines);
    // A section that ends up as it started counts as unchanged, so the erase and rewrite above
    // cause no file write.
    if (*lines == before) {
      ClearModified();
    } else {
      MarkModified();
    }
  }
  return true;
}

// ---------------------------------------------------------------- TAppIniFile

TAppIniFile::TAppIniFile() : TBiggerIniFile(ProgramIniName(RunningExecutable())) {}

TAppIniFile::TAppIniFile(const std::string& program_file)
    : TBiggerIniFile(ProgramIniName(program_file)) {}

}  // namespace quenlet
