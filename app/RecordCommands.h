// Game records in and out of the desktop game: the --import and --export
// command-line actions, and the record files dropped on the window, which
// wait until a screen that shows no game is up (the menu or the record list
// outside a review), so importing never meets the computer's search on the
// engine. Main thread only.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "records/GiboStore.h"
#include "records/RecordSlots.h"

namespace janggi::desktop {

// Writes every (1-based slot, file) export, then imports every file, one line
// each on out (done) or err (why not). Returns 0 when everything was done,
// 1 otherwise.
int runRecordCommands(GiboStore& store, const std::vector<std::pair<int, std::string>>& exports,
                      const std::vector<std::string>& imports, std::FILE* out, std::FILE* err);

class DroppedRecords {
  public:
    void add(std::string path) { m_waiting.push_back(std::move(path)); }
    bool empty() const { return m_waiting.empty(); }

    // When ready() says so, imports every waiting file into the store and
    // tells report about each; otherwise they keep waiting. Returns how many
    // were imported.
    int process(const std::function<bool()>& ready, GiboStore& store,
                const std::function<void(const records::ImportOutcome&)>& report);

  private:
    std::deque<std::string> m_waiting;
};

}  // namespace janggi::desktop
