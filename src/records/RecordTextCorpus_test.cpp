// The record text fuzz targets' corpora replayed through the readers, each
// file as it is and in seeded mutations (cut, grown, bytes flipped, lines
// swapped), so the property the targets check holds in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "records/RecordTextFuzz.h"

namespace records {
namespace {

// Binary mode keeps carriage returns and non-UTF-8 bytes as they are stored. The files come in
// whatever order the directory iterator gives them.
std::vector<std::string> corpus(const char* folder) {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(RECORDS_FUZZ_CORPUS) / folder)) {
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        files.push_back(s.str());
    }
    return files;
}

// Returns a changed copy, the kind of change picked by the generator. An empty string goes back
// untouched, because the positions below are taken modulo the size.
std::string mutate(std::string s, std::mt19937& rng) {
    if (s.empty()) return s;
    switch (rng() % 4) {
        case 0:
            // The new size lies between 0 and size - 1, so the cut drops at least one byte.
            s.resize(rng() % s.size());
            break;
        case 1:
            s.insert(rng() % s.size(), s.substr(rng() % s.size(), 1 + rng() % 16));
            break;
        case 2:
            for (int i = 0; i < 3; ++i) s[rng() % s.size()] = static_cast<char>(rng() % 256);
            break;
        default: {
            const std::size_t a = rng() % s.size(), b = rng() % s.size();
            // Two single bytes change places; when both positions are equal the text stays as it
            // was.
            std::swap(s[a], s[b]);
            break;
        }
    }
    return s;
}

void replay(TextForm form, const char* folder) {
    const janggi::log::Level saved = janggi::log::level();
    janggi::log::setLevel(janggi::log::Level::Off);
    const std::vector<std::string> files = corpus(folder);
    // Without this bound an empty folder would pass with nothing checked.
    ASSERT_GE(files.size(), 3u);
    // One fixed seed runs through the whole folder, so the same files in the same order give the
    // same mutations again, and a failure can be repeated.
    std::mt19937 rng(4242);
    for (const std::string& file : files) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
        EXPECT_TRUE(readsConsistently(form, bytes, file.size()));
        for (int i = 0; i < 400; ++i) {
            const std::string m = mutate(file, rng);
            EXPECT_TRUE(
                readsConsistently(form, reinterpret_cast<const std::uint8_t*>(m.data()), m.size()))
                << m;
        }
    }
    janggi::log::setLevel(saved);
}

TEST(RecordTextCorpus, GibFilesAndTheirMutationsReadConsistently) { replay(TextForm::Gib, "gib"); }
TEST(RecordTextCorpus, PgnFilesAndTheirMutationsReadConsistently) { replay(TextForm::Pgn, "pgn"); }

}  // namespace
}  // namespace records
