#pragma once
// Helpers shared by every test program.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tuvexa::test {

// Called once from main before the tests run.
void InitTestEnvironment(int argc, char** argv);

// A fresh folder under the system temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // path() / name as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Absolute path of a file under tests/data.
std::string DataPath(const std::string& relative);

std::vector<uint8_t> ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteAll(const std::string& path, const std::string& bytes);
// A file of size bytes: head, then a hole of zeros that takes no disk.
void WriteSparse(const std::string& path, const std::string& head, uint64_t size);

// A GIF of a transparent width x height screen with one black pixel in its
// top-left corner: a sound picture of any size (the largest too) in 35 bytes.
std::vector<uint8_t> ScreenGif(uint16_t width, uint16_t height);

// Text of tab-separated lines (as xls2tsv writes a sheet): the cells of each line.
std::vector<std::vector<std::string>> SplitTsv(const std::string& text);

}  // namespace tuvexa::test
