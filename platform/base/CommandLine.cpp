/*
 * Splits a list of words into options with values and plain words by letting Boost.Program_options
 * parse them and then checking its result. splitCommandLine declares the options, runs the parser
 * and hands the outcome to collect, which turns it into items while counting the words each one
 * used. That count gives an item its position and shows whether the parser dropped a word. Parser
 * exceptions become a CommandLineFault, so a refused command line ends with no items.
 */
#include "base/CommandLine.h"

#include <exception>

#include <boost/program_options/cmdline.hpp>
#include <boost/program_options/errors.hpp>
#include <boost/program_options/options_description.hpp>
#include <boost/program_options/parsers.hpp>
#include <boost/program_options/value_semantic.hpp>

namespace vkutils {
namespace {

namespace po = boost::program_options;
using Fault = CommandLineFault::Kind;

// Values as plain words, with the counts the option declares.
class Values final : public po::typed_value<std::vector<std::string>> {
  public:
    // The null pointer means there is no variable to store into; collect reads the values from the
    // parsed options instead.
    Values(unsigned min, unsigned max)
        : po::typed_value<std::vector<std::string>>(nullptr), min_(min), max_(max) {}
    unsigned min_tokens() const override { return min_; }
    unsigned max_tokens() const override { return max_; }

  private:
    unsigned min_;
    unsigned max_;
};

// The option as the user wrote it: "--name" of "--name=value".
std::string writtenName(const std::string& name) { return name.substr(0, name.find('=')); }

// The first word "--name=..." of args.
std::string wordWithValue(const std::vector<std::string>& args, const std::string& name) {
    // The '=' is part of the match, so "--flag" finds "--flag=1" but not "--flags=1". Without a
    // match the bare name is returned.
    for (const std::string& arg : args) {
        if (arg.rfind(name + "=", 0) == 0) return arg;
    }
    return name;
}

bool collect(const std::vector<std::string>& args, const po::parsed_options& parsed,
             bool valueAfterEquals, std::vector<CommandLineItem>* items, CommandLineFault* fault) {
    // Words of args used so far, and so the index of the next item's first word: after "w" and
    // "--files a b" it is 1 + 3 = 4.
    std::size_t words = 0;
    for (const po::option& option : parsed.options) {
        const std::size_t at = words;
        words += option.original_tokens.size();
        if (option.string_key.empty()) {
            items->push_back(CommandLineItem{{}, option.value, at});
            continue;
        }
        // Program_options splits "--name=value" even where values are to come
        // as the next word only; such a word names no option.
        if (!valueAfterEquals && !option.original_tokens.empty() &&
            option.original_tokens.front().find('=') != std::string::npos) {
            *fault = {Fault::UnknownOption, option.original_tokens.front()};
            items->clear();
            return false;
        }
        items->push_back(CommandLineItem{"--" + option.string_key, option.value, at});
    }
    // Program_options drops a lone "--" (its end of options).
    if (words != args.size()) {
        *fault = {Fault::UnknownOption, "--"};
        items->clear();
        return false;
    }
    return true;
}

}  // namespace

bool splitCommandLine(const std::vector<std::string>& args,
                      std::span<const CommandLineOption> options, bool valueAfterEquals,
                      std::vector<CommandLineItem>* items, CommandLineFault* fault) {
    items->clear();
    int style = po::command_line_style::allow_long | po::command_line_style::long_allow_next;
    if (valueAfterEquals) style |= po::command_line_style::long_allow_adjacent;
    try {
        po::options_description described;
        for (const CommandLineOption& option : options) {
            if (option.maxValues == 0) {
                described.add_options()(option.name, "");
            } else {
                // The option description takes ownership of the new Values.
                described.add_options()(option.name, new Values(option.minValues, option.maxValues),
                                        "");
            }
        }
        const po::parsed_options parsed =
            po::command_line_parser(args).options(described).style(style).run();
        return collect(args, parsed, valueAfterEquals, items, fault);
    } catch (const po::invalid_command_line_syntax& e) {
        using Syntax = po::invalid_command_line_syntax;
        // This handler must come before the one for error_with_option_name: that is a base class,
        // and would take these errors too without looking at their kind.
        const std::string name = writtenName(e.get_option_name());
        // Boost reports "--flag=1" on a switch this way even when '=' is not allowed at all; then
        // the whole word, not just its name, is the unknown option.
        if (e.kind() == Syntax::extra_parameter) {
            *fault = valueAfterEquals
                         ? CommandLineFault{Fault::ValueNotTaken, name}
                         : CommandLineFault{Fault::UnknownOption, wordWithValue(args, name)};
        } else if (e.kind() == Syntax::missing_parameter ||
                   e.kind() == Syntax::empty_adjacent_parameter) {
            *fault = {Fault::MissingValue, name};
        } else {
            *fault = {Fault::UnknownOption, name};
        }
    } catch (const po::error_with_option_name& e) {
        *fault = {Fault::UnknownOption, writtenName(e.get_option_name())};
    } catch (const std::exception&) {
        *fault = {Fault::UnknownOption, {}};
    }
    // Reached only from the handlers; the items may hold a part of the result if collect was
    // interrupted.
    items->clear();
    return false;
}

}  // namespace vkutils
