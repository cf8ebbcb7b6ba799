#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugserver/CommandAttribute.h"

namespace Brackenfold::DebugServer {

// One node of the console's command tree; children are keyed by a lower-case word. A node
// can both hold a command and have children. Not locked: used on the main thread.
class CommandTree {
public:
    static inline const std::vector<std::string> emptyArgs;

    // Walks (creating nodes) along the command's lower-cased words; replaces an earlier
    // command at the last node.
    void Add(std::shared_ptr<CommandAttribute> command);
    // Runs, queues (main-thread commands) or reports "command not found" through the console.
    void Run(const std::string& commandLine);
    // The completed command line; lists the candidates in the console when there are several.
    std::string Complete(const std::string& partial) const;
    // This node's command, then every command below it, child by child.
    std::vector<std::shared_ptr<CommandAttribute>> Commands() const;

    // A line split into words: a quoted stretch or a run of non-blanks, quotes removed.
    static std::vector<std::string> SplitWords(const std::string& commandLine);

private:
    std::string complete(const std::vector<std::string>& words, std::size_t i, const std::string& result) const;
    void Collect(std::vector<std::shared_ptr<CommandAttribute>>& out) const;

    std::map<std::string, std::unique_ptr<CommandTree>> m_subcommands;
    std::shared_ptr<CommandAttribute> m_command;
};

} // namespace Brackenfold::DebugServer
