#pragma once

#include <string>
#include <vector>

namespace Grimvale
{
// The problems a reader found in a data file: each is logged once and kept, so that tools and
// tests can show them as well.
class ProblemList
{
public:
    void report(const std::string& message);
    const std::vector<std::string>& getMessages() const { return messages; }
    bool isEmpty() const { return messages.empty(); }

private:
    std::vector<std::string> messages;
};
} // namespace Grimvale
