#include "platform/ini_file.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/ini_parse.h"
#include "platform/ini_snapshot.h"
#include "platform/ini_text.h"
#include "platform/int_text.h"
#include "platform/text_compare.h"

namespace quenlet {
namespace {

// ---------------------------------------------------------------- reads

// The readings of the open span of this thread, by path.
struct SpanReadings {
  int depth = 0;
  std::map<std::string, IniSnapshot> files;
};
thread_local SpanReadings span;

// Calls read(const IniSnapshot&) on the file as it is now.
template <class Read>
auto WithReading(const std::string& path, Read&& read) {
  if (span.depth > 0) {
    auto it = span.files.find(path);
    if (it == span.files.end()) {
      it = span.files.emplace(path, IniSnapshot(path)).first;
    } else {
      it->second.Refresh();
    }
    return read(it->second);
  }
  return read(IniSnapshot(path));
}

// ---------------------------------------------------------------- writes

// The file as a write edits it: an optional byte-order mark, then every line
// ended by CR LF, as it will be stored. Lines are found by scanning the text:
// a file holds few keys, and a line list would cost many times its size.
struct Document {
  std::string text;
  size_t first = 0;  // where the lines begin (after the mark)
};

Document Normalized(std::string_view data) {
  Document doc;
  doc.text.reserve(data.size() + data.size() / 8 + 2);
  if (HasByteOrderMark(data)) doc.text = kUtf8ByteOrderMark;
  doc.first = doc.text.size();
  ForEachIniLine(data, [&](const IniLine& l) {
    doc.text.append(l.text);
    doc.text.append("\r\n");
  });
  return doc;
}

// Calls on_line(const IniLine&, begin, end) for the lines of [from, to),
// `end` past the line's CR LF, until on_line returns false.
template <class OnLine>
void ForEachStoredLine(const std::string& text, size_t from, size_t to, OnLine&& on_line) {
  const std::string_view all(text);
  for (size_t pos = from; pos < to;) {
    // Every line ends with the CR LF the document gave it.
    const size_t lf = all.find('\n', pos);
    const size_t next = lf + 1;
    if (!on_line(ParseIniLine(all.substr(pos, lf - 1 - pos)), pos, next)) return;
    pos = next;
  }
}

// The first section named `section`: its header line and its body (the
// lines up to the next section).
struct SectionSpan {
  size_t header;
  size_t body;
  size_t end;
};

std::optional<SectionSpan> FindSection(const Document& doc, const std::string& section) {
  std::optional<SectionSpan> found;
  ForEachStoredLine(doc.text, doc.first, doc.text.size(),
                    [&](const IniLine& l, size_t b, size_t e) {
                      if (l.kind != IniLine::kSection) return true;
                      if (found) {
                        found->end = b;
                        return false;
                      }
                      if (SameTextNoCase(l.name, section))
                        found = SectionSpan{b, e, doc.text.size()};
                      return true;
                    });
  return found;
}

// The line of `key` in the section's body: [begin, end).
struct KeyLine {
  size_t begin;
  size_t end;
  std::string name;  // as the file spells it
};

std::optional<KeyLine> FindKey(const Document& doc, const SectionSpan& span,
                               const std::string& key) {
  std::optional<KeyLine> found;
  ForEachStoredLine(doc.text, span.body, span.end, [&](const IniLine& l, size_t b, size_t e) {
    if (l.kind == IniLine::kKey && SameTextNoCase(l.name, key))
      found = KeyLine{b, e, std::string(l.name)};
    return !found;
  });
  return found;
}

bool HasBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool Trimmed(std::string_view text) {
  return TrimIniBlanks(text).size() == text.size();
}

// A value the reads would trim or unquote goes inside one more pair of quotes.
std::string StoredValue(const std::string& value) {
  if (value.empty()) return value;
  const bool quoted = UnquoteIniValue(value).size() != value.size();
  return quoted || !Trimmed(value) ? "\"" + value + "\"" : value;
}

// Sets key=value, as one write of the profile calls would.
void Apply(Document& doc, const std::string& section, const std::string& key,
           const std::string& value) {
  const auto span = FindSection(doc, section);
  if (!span) {
    doc.text += "[" + section + "]\r\n" + key + "=" + value + "\r\n";
    return;
  }
  if (const auto at = FindKey(doc, *span, key)) {
    // Keep the key as the file spells it.
    doc.text.replace(at->begin, at->end - at->begin, at->name + "=" + value + "\r\n");
    return;
  }
  // New key: after the section's last non-blank line.
  size_t insert = span->body;
  ForEachStoredLine(doc.text, span->body, span->end, [&](const IniLine& l, size_t, size_t e) {
    if (!TrimIniBlanks(l.text).empty()) insert = e;
    return true;
  });
  doc.text.insert(insert, key + "=" + value + "\r\n");
}

// Every section of that name goes, as the platform erases all of them.
// Whether one was there.
bool EraseAll(Document& doc, const std::string& section) {
  bool erased = false;
  while (const auto span = FindSection(doc, section)) {
    doc.text.erase(span->header, span->end - span->header);
    erased = true;
  }
  return erased;
}

// One read-modify-write of the file under its folder's lock. `edit`
// (Document&) says whether it changed anything; nothing changed writes
// nothing. False, and the file as it was, when it is there but cannot be
// read, or cannot be replaced.
template <class Edit>
bool Modify(const std::string& path, Edit&& edit) {
  // The span reads the file anew after a write of its own, whatever the
  // new file's stamp.
  span.files.erase(path);
  const FolderLock lock(SplitPath(path).folder);
  IniText read = ReadIniText(path);
  if (!read.readable()) return false;
  Document doc = Normalized(read.bytes);
  read.bytes = std::string();
  if (!edit(doc)) return true;
  return ReplaceFileAtomically(path, doc.text, &lock);
}

}  // namespace

void IniBatch::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  entries_.push_back({section, key, value});
}

void IniBatch::EraseSection(const std::string& section) {
  entries_.push_back({section, "", "", true});
}

void IniBatch::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

bool IniBatch::CanWrite() const {
  return std::all_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return IniFile::CanWrite(e.section, e.key, e.value); });
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

bool IniFile::CanWrite(const std::string& section, const std::string& key,
                       const std::string& value) {
  const bool section_ok =
      !HasBreakOrNul(section) && section.find(']') == std::string::npos && Trimmed(section);
  const bool key_ok = !HasBreakOrNul(key) && key.find('=') == std::string::npos && Trimmed(key) &&
                      (key.empty() || (key.front() != '[' && key.front() != ';'));
  return section_ok && key_ok && !HasBreakOrNul(value);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& default_value) const {
  return WithReading(
      path_, [&](const IniSnapshot& ini) { return ini.ReadString(section, key, default_value); });
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                             int32_t default_value) const {
  return WithReading(
      path_, [&](const IniSnapshot& ini) { return ini.ReadInteger(section, key, default_value); });
}

bool IniFile::SectionExists(const std::string& section) const {
  return WithReading(path_, [&](const IniSnapshot& ini) { return ini.SectionExists(section); });
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  return WithReading(path_, [&](const IniSnapshot& ini) { return ini.ReadSection(section); });
}

std::vector<std::string> IniFile::ReadSections() const {
  return WithReading(path_, [&](const IniSnapshot& ini) { return ini.ReadSections(); });
}

std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const {
  return WithReading(path_, [&](const IniSnapshot& ini) {
    std::vector<std::string> out;
    for (const std::string& key : ini.ReadSection(section)) {
      out.push_back(key + "=" + std::string(ini.Find(section, key).value_or("")));
    }
    return out;
  });
}

bool IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  IniBatch one;
  one.WriteString(section, key, value);
  return Write(one);
}

bool IniFile::Write(const IniBatch& batch) {
  if (!batch.CanWrite()) return false;
  if (batch.empty()) return true;
  return Modify(path_, [&](Document& doc) {
    bool changed = false;
    for (const auto& e : batch.entries_) {
      if (e.erase_section) {
        changed = EraseAll(doc, e.section) || changed;
      } else {
        Apply(doc, e.section, e.key, StoredValue(e.value));
        changed = true;
      }
    }
    // Erasing what is not there writes nothing, as EraseSection alone.
    return changed;
  });
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::EraseSection(const std::string& section) {
  return Modify(path_, [&](Document& doc) { return EraseAll(doc, section); });
}

bool IniFile::DeleteKey(const std::string& section, const std::string& key) {
  return Modify(path_, [&](Document& doc) {
    const auto span = FindSection(doc, section);
    const auto at = span ? FindKey(doc, *span, key) : std::nullopt;
    if (!at) return false;
    doc.text.erase(at->begin, at->end - at->begin);
    return true;
  });
}

IniReadSpan::IniReadSpan() {
  ++span.depth;
}

IniReadSpan::~IniReadSpan() {
  if (--span.depth == 0) span.files.clear();
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace quenlet
