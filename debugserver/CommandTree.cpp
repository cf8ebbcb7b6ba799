/*
 * Stores console commands by their words and finds them again for running and for completion. Add
 * builds one level for each word; Run follows the typed words down as far as they match and treats
 * the rest as arguments. Completion takes the same path without running anything and prints the
 * possible continuations to the console. Commands either run at once on the caller's thread or go
 * to the console's queue, depending on their flag.
 */
#include "debugserver/CommandTree.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "debugserver/Console.h"
#include "debugserver/RequestContext.h"

namespace Brackenfold::DebugServer {
namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void CommandTree::Add(std::shared_ptr<CommandAttribute> command) {
    CommandTree* node = this;
    for (const std::string& word : SplitAt(Lower(command->m_command), ' ')) {
        auto& child = node->m_subcommands[word];
        // operator[] has just inserted a null pointer for a new word; it must be filled before the
        // walk steps into it.
        if (!child) child = std::make_unique<CommandTree>();
        node = child.get();
    }
    node->m_command = std::move(command);
}

std::vector<std::string> CommandTree::SplitWords(const std::string& commandLine) {
    // The quoted form is tried first, so say "two words" x gives three words: say, two words, x. A
    // quote without a partner falls to the second form and is merely removed.
    static const std::regex words(R"(".*?"|[^\s]+)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(commandLine.begin(), commandLine.end(), words); it != std::sregex_iterator(); ++it) {
        std::string word = it->str();
        word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
        out.push_back(std::move(word));
    }
    return out;
}

void CommandTree::Run(const std::string& commandLine) {
    const std::vector<std::string> words = SplitWords(commandLine);
    const CommandTree* node = this;
    std::size_t used = 0;
    // With "spawn enemy" registered, "Spawn Enemy 3" matches two words and leaves {"3"} as
    // arguments. Only the lookup is lower-cased; the arguments keep their case.
    while (used < words.size()) {
        auto it = node->m_subcommands.find(Lower(words[used]));
        if (it == node->m_subcommands.end()) break;
        node = it->second.get();
        ++used;
    }
    std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(used), words.end());
    // Only the node where the walk stopped is asked; a command further up the path is not used
    // instead.
    if (!node->m_command) {
        Console::Log("command not found");
        return;
    }
    if (node->m_command->m_runOnMainThread) {
        Console::Queue(node->m_command, std::move(args));
        return;
    }
    if (node->m_command->m_callback) node->m_command->m_callback(args);
}

std::string CommandTree::Complete(const std::string& partial) const {
    return complete(SplitAt(partial, ' '), 0, "");
}

std::string CommandTree::complete(const std::vector<std::string>& words, std::size_t i, const std::string& result) const {
    // All words matched. A node with a command is complete as typed; otherwise its children are
    // listed, and the added space lets the user go on with the next word.
    if (i == words.size()) {
        if (m_command) return result;
        Console::Log(Console::COMMAND_OUTPUT_PREFIX + Console::Escape(result));
        for (const auto& [word, child] : m_subcommands) Console::Log(Console::Escape(result + " " + word));
        return result + " ";
    }
    const std::string& word = words[i];
    auto exact = m_subcommands.find(word);
    if (i + 1 == words.size()) {
        if (exact != m_subcommands.end()) return exact->second->complete(words, i + 1, result + word);
        std::vector<std::string> candidates;
        for (const auto& [name, child] : m_subcommands)
            if (name.compare(0, word.size(), word) == 0) candidates.push_back(name);
        // With "enemy" and "item" below "spawn", the line "spawn e" has one candidate and returns
        // "spawn enemy ". With several candidates the typed text comes back unchanged after the
        // list.
        if (candidates.size() == 1) return result + candidates.front() + " ";
        if (candidates.size() > 1) {
            Console::Log(Console::COMMAND_OUTPUT_PREFIX + Console::Escape(result + word));
            for (const std::string& c : candidates) Console::Log(Console::Escape(result + c));
        }
        return result + word;
    }
    if (exact != m_subcommands.end()) return exact->second->complete(words, i + 1, result + word + " ");
    return result;
}

std::vector<std::shared_ptr<CommandAttribute>> CommandTree::Commands() const {
    std::vector<std::shared_ptr<CommandAttribute>> out;
    Collect(out);
    return out;
}

void CommandTree::Collect(std::vector<std::shared_ptr<CommandAttribute>>& out) const {
    // The command comes before its children, and the map yields the words in sorted order, so the
    // result has a fixed order.
    if (m_command) out.push_back(m_command);
    for (const auto& [word, child] : m_subcommands) child->Collect(out);
}

} // namespace Brackenfold::DebugServer
