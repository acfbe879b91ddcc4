/*
 * Turns a form's text into a FormDescription one line at a time. Blank lines and lines starting
 * with '#' are skipped, a "[kind name]" line opens a new control, and each "key = value" line is
 * added to the control opened last, its value first passed through Unquote. The first fault stops
 * the parse and is reported in *error with its line number; a form needs a window section first
 * and no second one.
 */
#include "platform/ui/form.h"

namespace tuvexa {

namespace {

// Strips spaces and tabs from both ends, and also a carriage return from the end, so a line ending
// in "\r\n" parses like one ending in "\n".
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A value as written: quoted values keep their blanks; both forms take escapes.
bool Unquote(std::string_view raw, std::string* out, std::string* error) {
  bool quoted = false;
  // A value counts as quoted only if it both starts and ends with '"'. A lone '"' (size 1) falls
  // through to the unterminated case.
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    raw = raw.substr(1, raw.size() - 2);
    quoted = true;
  } else if (!raw.empty() && raw.front() == '"') {
    *error = "unterminated quote";
    return false;
  }
  out->clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    // A backslash that is the last character is kept as it is, so `a\` gives `a\` rather than an
    // error.
    if (c != '\\' || i + 1 == raw.size()) {
      out->push_back(c);
      continue;
    }
    const char e = raw[++i];
    switch (e) {
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      default:
        *error = std::string("unknown escape \\") + e;
        return false;
    }
  }
  (void)quoted;
  return true;
}

}  // namespace

bool ParseForm(std::string_view text, FormDescription* form, std::string* error) {
  *form = {};
  int lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  // `<=` lets a final line without a newline be read; after it pos becomes size + 1 and the loop
  // ends. Empty text runs once with an empty line.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail("section header without ']'");
      std::string_view inner = Trim(line.substr(1, line.size() - 2));
      // The kind ends at the first space and the name is all the rest, so "[标签 a b]" gives the
      // name "a b".
      const size_t space = inner.find(' ');
      if (space == std::string_view::npos) return fail("section needs a kind and a name");
      FormControl c;
      c.kindName = std::string(Trim(inner.substr(0, space)));
      c.name = std::string(Trim(inner.substr(space + 1)));
      c.kind = KindFromName(c.kindName);
      c.line = lineNo;
      if (c.name.empty()) return fail("section without a name");
      if (form->controls.empty() && c.kind != ControlKind::Window) return fail("the first section must be the window");
      if (!form->controls.empty() && c.kind == ControlKind::Window) return fail("only one window per form");
      // Names must be unique within a form, which is what lets a "parent" entry and FindControl
      // name a control unambiguously.
      for (const FormControl& other : form->controls) {
        if (other.name == c.name) return fail("control name used twice: " + c.name);
      }
      if (form->controls.empty()) form->windowName = c.name;
      form->controls.push_back(std::move(c));
      continue;
    }
    if (form->controls.empty()) return fail("entry before the first section");
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail("expected key = value");
    const std::string key(Trim(line.substr(0, eq)));
    if (key.empty()) return fail("empty key");
    std::string value, why;
    // The value is trimmed before unquoting, so blanks at its ends survive only inside quotes.
    if (!Unquote(Trim(line.substr(eq + 1)), &value, &why)) return fail(why);
    // Repeated keys are all kept in order, which is how "item" and "column" are given more than
    // once.
    form->controls.back().entries.emplace_back(key, std::move(value));
  }
  if (form->controls.empty()) {
    *error = "no window section";
    return false;
  }
  return true;
}

}  // namespace tuvexa
