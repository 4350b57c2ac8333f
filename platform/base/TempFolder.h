// A fresh folder under the system temporary folder for one test, removed with
// everything in it when the test ends: the one temporary-folder helper of the
// tests. Tests only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vkutils {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "janggi-test-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern + "/";
    }
    ~TempFolder() {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends in '/'; empty when the folder could not be made.
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace vkutils
