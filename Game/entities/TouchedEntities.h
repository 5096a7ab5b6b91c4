#pragma once

#include "entities/Entity.h"
#include "physics/Body.h"

#include <cstddef>
#include <memory>

namespace Grimvale
{
// Hands `touch` each contact of the body's last step whose other body has a living owner, with
// that owner, in the order the step found them, until `touch` returns false. False when stopped.
// Indexed: a stomp or a break may add bodies to the world, never contacts to this body.
template <typename Touch> bool forEachTouchedEntity(const Body& body, Touch&& touch)
{
    for (std::size_t i = 0; i < body.contacts.size(); ++i)
    {
        const Contact& contact = body.contacts[i];
        const auto owner = ownerEntity(*contact.other);
        if (owner && !touch(contact, owner))
            return false;
    }
    return true;
}
} // namespace Grimvale
