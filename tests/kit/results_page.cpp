#include "results_page.h"

#include <windows.h>

#include <cstdlib>
#include <optional>

#include "files.h"
#include "handles.h"
#include "row_files.h"
#include "text.h"

namespace kit {
namespace {

using test_support::Lines;
using test_support::Utf8;
using test_support::Wide;

// Text as HTML shows it, its leading spaces kept.
std::string Escaped(const std::string& text) {
  std::string html;
  size_t i = 0;
  for (; i < text.size() && text[i] == ' '; ++i) html += "&nbsp;";
  for (; i < text.size(); ++i) {
    const char c = text[i];
    html += c == '&'   ? "&amp;"
            : c == '<' ? "&lt;"
            : c == '>' ? "&gt;"
            : c == '"' ? "&quot;"
                       : std::string(1, c);
  }
  return html;
}

// A file of a row's folder as a relative URL: runs/NAME/FILE, every byte
// but letters, digits and . _ - / percent-encoded.
std::string RunsUrl(const std::string& name, const std::string& file) {
  std::string url = "runs/";
  const std::string path = name + "/" + file;
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-' || c == '/') {
      url += static_cast<char>(c);
    } else {
      const char digits[] = "0123456789ABCDEF";
      url += '%';
      url += digits[c >> 4];
      url += digits[c & 15];
    }
  }
  return url;
}

struct Size {
  int width, height;
};

// A BMP's size from its header; nothing if it is no BMP.
std::optional<Size> BmpSize(const std::wstring& path) {
  test_support::KernelHandle file(test_support::NullIfInvalid(CreateFileW(
      path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)));
  BITMAPFILEHEADER head{};
  BITMAPINFOHEADER info{};
  DWORD got_head = 0, got_info = 0;
  if (!file || !ReadFile(file.get(), &head, sizeof head, &got_head, nullptr) ||
      !ReadFile(file.get(), &info, sizeof info, &got_info, nullptr) || got_head != sizeof head ||
      got_info != sizeof info || head.bfType != 0x4D42 || info.biWidth <= 0 || info.biHeight == 0)
    return std::nullopt;
  return Size{static_cast<int>(info.biWidth), static_cast<int>(std::abs(info.biHeight))};
}

const char* VerdictCell(Verdict verdict) {
  switch (verdict) {
    case Verdict::PASS:
      return "<td bgcolor=\"#B0F0B0\" valign=\"top\"><b>PASS</b></td>";
    case Verdict::FAIL:
      return "<td bgcolor=\"#FF9090\" valign=\"top\"><b>FAIL</b></td>";
    case Verdict::SKIP:
      break;
  }
  return "<td bgcolor=\"#E0E0E0\" valign=\"top\"><b>SKIP</b></td>";
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

}  // namespace

ResultsPage::ResultsPage(const KitFolders& kit) : kit_(kit), page_(kit.top + L"\\results.html") {}

void ResultsPage::Header(const std::vector<std::string>& lines) {
  page_.FileLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  page_.FileLine("<html><head>");
  page_.FileLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
  page_.FileLine("<title>" + Escaped(lines.empty() ? "Test kit" : lines[0]) + "</title>");
  page_.FileLine("</head><body bgcolor=\"#FFFFFF\" text=\"#000000\">");
  for (size_t i = 0; i < lines.size(); ++i)
    page_.FileLine(i == 0 ? "<h2>" + Escaped(lines[i]) + "</h2>" : Escaped(lines[i]) + "<br>");
  page_.FileLine("<p>The rows' logs and a failed row's pictures are in the folder runs.</p>");
  page_.FileLine("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">");
}

void ResultsPage::Row(const std::string& name, Verdict verdict,
                      const std::vector<std::string>& lines) {
  page_.FileLine(std::string("<tr>") + VerdictCell(verdict) + "<td><a name=\"" + name + "\"></a>");
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = Escaped(lines[i]);
    if (i == 0 && verdict != Verdict::SKIP)
      line += " &nbsp; <a href=\"" + RunsUrl(name, "probe.log") + "\">the row's log</a>";
    page_.FileLine(line + "<br>");
  }
  if (verdict == Verdict::FAIL) Pictures(name);
  page_.FileLine("</td></tr>");
}

void ResultsPage::Closing(const std::vector<std::string>& lines) {
  page_.FileLine("</table>");
  for (const auto& line : lines) page_.FileLine("<p><b>" + Escaped(line) + "</b></p>");
  page_.FileLine("</body></html>");
}

// The pictures the probe's log names, each set under the check it belongs
// to, then the screen, if the probe or the runner kept it.
void ResultsPage::Pictures(const std::string& name) {
  const std::wstring dir = kit_.runs() + L"\\" + Wide(name);
  const std::string note = "note " + name + ": " + test_support::kPicturesNote;
  std::string check;
  for (const auto& line : Lines(test_support::ReadWholeFile(dir + L"\\probe.log"))) {
    if (StartsWith(line, "FAIL ")) check = line;
    if (!StartsWith(line, note)) continue;
    test_support::Words files(line.substr(note.size()));
    page_.FileLine("<p>" + Escaped(check) + "</p>");
    page_.FileLine("<table border=\"0\" cellspacing=\"0\" cellpadding=\"4\"><tr valign=\"top\">");
    for (const char* caption : {"expected", "seen", "difference (red: the pixels that differ)"}) {
      page_.FileLine("<td>");
      Picture(name, files.Next(), caption);
      page_.FileLine("</td>");
    }
    page_.FileLine("</tr></table>");
  }
  if (BmpSize(dir + L"\\" + test_support::kScreenFile)) {
    page_.FileLine("<p>");
    Picture(name, Utf8(test_support::kScreenFile), "the screen when the row failed");
    page_.FileLine("</p>");
  }
}

void ResultsPage::Picture(const std::string& name, const std::string& file,
                          const std::string& caption) {
  const auto size = BmpSize(kit_.runs() + L"\\" + Wide(name) + L"\\" + Wide(file));
  if (!size) {
    page_.FileLine(Escaped(caption) + ": " + Escaped(file) + " is missing");
    return;
  }
  page_.FileLine(Escaped(caption) + "<br><img src=\"" + RunsUrl(name, file) + "\" width=\"" +
                 std::to_string(size->width) + "\" height=\"" + std::to_string(size->height) +
                 "\" alt=\"" + Escaped(file) + "\">");
}

}  // namespace kit
