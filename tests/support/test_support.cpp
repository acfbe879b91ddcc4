/*
 * Gives every test program its shared helpers: environment setup, a temporary folder owned by a
 * TempDir from construction to destruction, whole-file reads and writes, a sparse-file writer, a
 * minimal GIF builder and a tab-separated text splitter. The functions do not depend on one
 * another.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <stdlib.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace tuvexa::test {

void InitTestEnvironment(int, char**) {
  // Window tests run without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "tuvexa-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer itself, so `templ` holds the created path
  // afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only files and folders a test left behind removable again.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  // The folder itself may have lost its owner permissions too.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string DataPath(const std::string& relative) {
  return std::string(TUVEXA_TEST_DATA) + "/" + relative;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteAll(const std::string& path, const std::string& bytes) {
  WriteAll(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void WriteSparse(const std::string& path, const std::string& head, uint64_t size) {
  WriteAll(path, head);
  // Extends the file with zeros, or truncates it when size is below the head's length.
  std::filesystem::resize_file(path, size);
}

std::vector<uint8_t> ScreenGif(uint16_t width, uint16_t height) {
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  // Width, then height, low byte first.
  for (const uint16_t side : {width, height}) gif.insert(gif.end(), {uint8_t(side), uint8_t(side >> 8)});
  gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // two colours: black, white
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});     // a 1 x 1 frame at 0, 0
  gif.insert(gif.end(), {2, 2, 0x44, 0x01, 0, 0x3B});           // clear, colour 0, end; the trailer
  return gif;
}

std::vector<std::vector<std::string>> SplitTsv(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    size_t start = 0;
    // "a\tb\t" splits into "a", "b" and "". A line without tabs is one cell, and a final newline
    // adds no empty row.
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      cells.push_back(line.substr(start, tab - start));
    }
    cells.push_back(line.substr(start));
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace tuvexa::test
