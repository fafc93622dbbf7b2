#include "web/cookie_paste.h"

#include <cstdint>
#include <vector>

#include "data/ascii.h"

namespace articlecheck {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// RFC 7230 token characters.
bool IsTokenChar(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  for (char separator : std::string_view("()<>@,;:\\\"/[]?={}")) {
    if (c == static_cast<unsigned char>(separator)) return false;
  }
  return true;
}

// RFC 6265 cookie-octet.
bool IsCookieOctet(unsigned char c) {
  return c >= 0x21 && c <= 0x7E && c != '"' && c != ',' && c != ';' && c != '\\';
}

bool IsCookieValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  for (unsigned char c : value) {
    if (!IsCookieOctet(c)) return false;
  }
  return true;
}

class PairCollector {
 public:
  // Takes the pairs of one cookie list; pieces are cut at ';' and, since a
  // pasted list may be spread over lines, at line ends.
  void AddList(std::string_view list) {
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find_first_of(";\r\n", start);
      if (end == std::string_view::npos) end = list.size();
      AddPiece(TrimSpace(list.substr(start, end - start)));
      start = end + 1;
    }
  }

  PastedCookies Finish(PastedCookieForm form) {
    result_.form = form;
    return std::move(result_);
  }

 private:
  void AddPiece(std::string_view piece) {
    if (piece.empty()) return;
    size_t equals = piece.find('=');
    if (equals == std::string_view::npos) {
      ++result_.dropped;
      return;
    }
    std::string_view name = TrimSpace(piece.substr(0, equals));
    std::string_view value = TrimSpace(piece.substr(equals + 1));
    bool name_ok = !name.empty();
    for (unsigned char c : name) name_ok = name_ok && IsTokenChar(c);
    if (!name_ok || !IsCookieValue(value)) {
      ++result_.dropped;
      return;
    }
    if (!result_.cookie_list.empty()) result_.cookie_list += "; ";
    result_.cookie_list.append(name);
    result_.cookie_list += '=';
    result_.cookie_list.append(value);
    ++result_.pairs;
  }

  PastedCookies result_;
};

void AppendUtf8(std::uint32_t code, std::string* out) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads up to `max_digits` digits of `base` at text[*i]; advances *i.
std::uint32_t ReadDigits(std::string_view text, size_t* i, int base, int max_digits) {
  std::uint32_t value = 0;
  for (int n = 0; n < max_digits && *i < text.size(); ++n) {
    int digit = HexDigit(text[*i]);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
    ++*i;
  }
  return value;
}

// The body of a $'...' word from text[*i] (just after the opening quote) to
// the closing quote, with its backslash escapes resolved.
void ReadAnsiCQuoted(std::string_view text, size_t* i, std::string* word) {
  while (*i < text.size()) {
    char c = text[(*i)++];
    if (c == '\'') return;
    if (c != '\\' || *i >= text.size()) {
      *word += c;
      continue;
    }
    char e = text[(*i)++];
    switch (e) {
      case 'n':
        *word += '\n';
        break;
      case 't':
        *word += '\t';
        break;
      case 'r':
        *word += '\r';
        break;
      case 'a':
        *word += '\a';
        break;
      case 'b':
        *word += '\b';
        break;
      case 'e':
      case 'E':
        *word += '\x1B';
        break;
      case 'f':
        *word += '\f';
        break;
      case 'v':
        *word += '\v';
        break;
      case 'x':
        *word += static_cast<char>(ReadDigits(text, i, 16, 2));
        break;
      case 'u':
        AppendUtf8(ReadDigits(text, i, 16, 4), word);
        break;
      case 'U':
        AppendUtf8(ReadDigits(text, i, 16, 8), word);
        break;
      default:
        if (e >= '0' && e <= '7') {
          --*i;
          *word += static_cast<char>(ReadDigits(text, i, 8, 3) & 0xFF);
        } else {
          *word += e;  // \\, \', \" and anything unknown stand for themselves
        }
    }
  }
}

// Splits a command line into words by the POSIX shell's quoting rules:
// '...', "..." (backslash escapes only $ ` " \ and a line end), $'...', a
// backslash before any other character, and backslash + line end as a line
// continuation. An unclosed quote runs to the end of the text.
std::vector<std::string> ShellWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (IsSpace(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      ++i;
      continue;
    }
    if (c == '\\') {
      ++i;
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') {
        ++i;  // line continuation
        continue;
      }
      in_word = true;
      if (i < text.size()) word += text[i++];
      continue;
    }
    in_word = true;
    if (c == '\'') {
      size_t end = text.find('\'', i + 1);
      if (end == std::string_view::npos) end = text.size();
      word.append(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '\'') {
      i += 2;
      ReadAnsiCQuoted(text, &i, &word);
    } else if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size() &&
            std::string_view("$`\"\\\n").find(text[i + 1]) != std::string_view::npos) {
          if (text[i + 1] != '\n') word += text[i + 1];
          i += 2;
        } else {
          word += text[i++];
        }
      }
      ++i;
    } else {
      word += c;
      ++i;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

// The Windows command prompt form writes every special character with a
// caret before it (^" for a quote, ^% ...) and ends continued lines with a
// caret. Dropping the carets, and a caret's line end, leaves a command line
// that the shell rules above split correctly.
std::string DropCarets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;
    char next = text[++i];
    if (next == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i, next = '\n';
    out += next == '\n' ? ' ' : next;
  }
  return out;
}

PastedCookies FromCurl(std::string_view command) {
  std::string line;
  if (command.find("^\"") != std::string_view::npos) {
    line = DropCarets(command);
    command = line;
  }
  std::vector<std::string> words = ShellWords(command);
  PairCollector pairs;
  auto add_header = [&pairs](std::string_view header) {
    header = TrimSpace(header);
    if (StartsWithIgnoringAsciiCase(header, "cookie:")) pairs.AddList(header.substr(7));
  };
  auto add_cookie_option = [&pairs](std::string_view value) {
    // Without '=' the value names a file to read cookies from.
    if (value.find('=') != std::string_view::npos) pairs.AddList(value);
  };
  for (size_t i = 1; i < words.size(); ++i) {
    std::string_view word = words[i];
    bool has_next = i + 1 < words.size();
    if (word == "-H" || word == "--header") {
      if (has_next) add_header(words[++i]);
    } else if (word == "-b" || word == "--cookie") {
      if (has_next) add_cookie_option(words[++i]);
    } else if (word.size() > 2 && word.substr(0, 2) == "-H") {
      add_header(word.substr(2));
    } else if (word.size() > 2 && word.substr(0, 2) == "-b") {
      add_cookie_option(word.substr(2));
    }
  }
  return pairs.Finish(PastedCookieForm::kCurlCommand);
}

// "curl" as a word of its own. (A cookie named "curl" or "curl^x" stays a
// cookie: a command has white space after its name.)
bool IsCurlCommand(std::string_view text) {
  return StartsWithIgnoringAsciiCase(text, "curl") && (text.size() == 4 || IsSpace(text[4]));
}

}  // namespace

PastedCookies ReadPastedCookies(std::string_view pasted) {
  std::string_view text = TrimSpace(pasted);
  PairCollector pairs;
  if (text.empty()) return pairs.Finish(PastedCookieForm::kEmpty);
  if (IsCurlCommand(text)) return FromCurl(text);

  // A "Cookie:" line anywhere makes the paste a block of headers: the other
  // lines are other headers (or a request line) and are not cookies.
  bool header_seen = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimSpace(text.substr(start, end - start));
    if (StartsWithIgnoringAsciiCase(line, "cookie:")) {
      pairs.AddList(line.substr(7));
      header_seen = true;
    }
    start = end + 1;
  }
  if (header_seen) return pairs.Finish(PastedCookieForm::kCookieHeader);
  pairs.AddList(text);
  return pairs.Finish(PastedCookieForm::kCookieList);
}

}  // namespace articlecheck
