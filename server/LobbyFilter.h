// The lobby filter of a random join: a small expression language over the
// room's lobby properties C0..C9 (integers), comparisons (= == != <> < <= > >=),
// AND, OR, NOT and parentheses. It is client input: it is parsed here into a
// tree and evaluated by this code, never handed to a database; anything outside
// the grammar is refused with a message. A parsed filter is immutable and may
// be evaluated from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace janggi::server {

// The integer values C0..C9 a room lists in its lobby; an absent one makes
// every comparison that reads it false.
using LobbyValues = std::array<std::optional<std::int64_t>, 10>;

class LobbyFilter {
  public:
    static constexpr std::size_t kMaxLength = 512;
    // Parentheses and NOTs may nest this deep.
    static constexpr int kMaxDepth = 32;

    // Parses `text`; an empty or blank text is the filter that matches every
    // room. On refusal returns nothing and, when given, a one-line reason.
    static std::optional<LobbyFilter> parse(std::string_view text, std::string* error = nullptr);

    bool matches(const LobbyValues& values) const;
    // What one evaluation costs, in tree nodes (at least 1), so that a search
    // over many rooms can be given a budget.
    std::size_t cost() const { return m_cost; }

    struct Node;

  private:
    std::shared_ptr<const Node> m_root;  // null: matches everything
    std::size_t m_cost = 1;
};

}  // namespace janggi::server
