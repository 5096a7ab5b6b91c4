// The relay of a build without ENet: there is no link for it to stand in.
#include "online/ImpairedRelay.h"

namespace Grimvale
{
std::unique_ptr<ImpairedRelay> ImpairedRelay::start(const std::string& /*targetHost*/,
                                                    uint16_t /*targetPort*/, const Impairment& /*impairment*/)
{
    return nullptr;
}

ImpairedRelay::~ImpairedRelay() = default;

void ImpairedRelay::run() {}
} // namespace Grimvale
