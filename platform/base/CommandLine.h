// A program's command line split into its options and plain words by
// Boost.Program_options, in the order given, for the program to check each
// value and word with its own rules and words. Options are long ("--name"),
// spelt exactly (no abbreviations); a value follows as the next word, and as
// "--name=value" only where the program allows it. A lone "--" is no option
// terminator but an unknown option, as are words that look like options and
// are not declared. Plain functions; nothing thrown; any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace vkutils {

// One option a program takes: its name without the dashes and how many
// values follow it (0 for a switch). With more values allowed than needed,
// the option also takes the plain words after its first values, up to the
// next option.
struct CommandLineOption {
    const char* name = "";
    unsigned minValues = 0;
    unsigned maxValues = 0;
};

// One option with its values, or one plain word (`option` empty, the word as
// the only value).
struct CommandLineItem {
    std::string option;  // "--name"
    std::vector<std::string> values;
    std::size_t at = 0;  // where in args its first word stands
};

// Why a command line could not be split, with the option at fault as written.
struct CommandLineFault {
    enum class Kind {
        UnknownOption,  // not declared, "--", or "--name=value" where not allowed
        MissingValue,   // fewer values than the option needs
        ValueNotTaken,  // "--switch=value"
    };
    Kind kind = Kind::UnknownOption;
    std::string option;
};

// Splits args (without the program name). False with *fault set when the words
// do not fit the options.
[[nodiscard]] bool splitCommandLine(const std::vector<std::string>& args,
                                    std::span<const CommandLineOption> options,
                                    bool valueAfterEquals, std::vector<CommandLineItem>* items,
                                    CommandLineFault* fault);

}  // namespace vkutils
