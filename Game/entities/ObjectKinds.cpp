#include "entities/ObjectKinds.h"

#include "entities/Arrow.h"
#include "entities/Bat.h"
#include "entities/BouncePad.h"
#include "entities/Eyes.h"
#include "entities/Item.h"
#include "entities/Lever.h"
#include "entities/Object.h"
#include "entities/Portal.h"
#include "entities/StopSign.h"
#include "entities/Updraft.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
// The classes with behaviour of their own decide about their bodies themselves.
template <typename T>
std::shared_ptr<Object> makeOwn(uint32_t id, const std::shared_ptr<const ObjectDefinition>& definition,
                                bool /*physicsEnabled*/, const std::weak_ptr<GameWorld>& scene)
{
    return T::create(id, definition, scene);
}
} // namespace

const std::vector<ObjectKind>& ObjectKinds::all()
{
    // A plain object's pictures are those of any object that breaks; the solids' and the scenery's
    // own pictures are listed by the loading screen.
    static const std::vector<ObjectKind> kinds = {
        {"object", OBJECT_TYPE_PLAIN, &Object::create, {"debris1.png", "debris2.png", "debris3.png"}},
        {"hazard", OBJECT_TYPE_HAZARD, &Object::create, {"obstacle01.png", "obstacle02.png"}},
        {"arrow", OBJECT_TYPE_ARROW, &makeOwn<Arrow>, {"arrow.png", "arrow-bounce.png"}},
        {"bounce_pad",
         OBJECT_TYPE_BOUNCE_PAD,
         &makeOwn<BouncePad>,
         // The last one is the trail of a runner the pad throws.
         {"bouncepad.png", "bouncepad-bounce.png", "bouncepad_particles.png", "bouncepad_trigger.png"}},
        {"eyes", OBJECT_TYPE_EYES, &makeOwn<Eyes>, {"eyes01.png", "eyes02.png", "eyes03.png"}},
        {"portal",
         OBJECT_TYPE_PORTAL,
         &makeOwn<Portal>,
         {"portal1.png", "portal1_animation.png", "portal2.png", "portal2_animation.png"}},
        // None ahead: a level loads the sign's picture as it builds it, and the loading screen's
        // count of pictures sets the frame a chosen level starts in.
        {"stop_sign", OBJECT_TYPE_STOP_SIGN, &makeOwn<StopSign>, {}},
        {"item", OBJECT_TYPE_ITEM, &makeOwn<Item>, {"diamond.png"}},
        {"bat", OBJECT_TYPE_BAT, &makeOwn<Bat>, {"bat.png", "bat-flying.png"}},
        {"lever",
         OBJECT_TYPE_LEVER,
         &makeOwn<Lever>,
         {"lever.png", "lever-anim.png", "lever_sparkles.png", "trigger_sparkles.png"}},
        {"updraft", OBJECT_TYPE_UPDRAFT, &makeOwn<Updraft>, {"updraft.png", "updraft-anim.png"}},
    };
    return kinds;
}

const ObjectKind& ObjectKinds::forType(int32_t type)
{
    const auto& kinds = all();
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [type](const ObjectKind& kind) { return kind.type == type; });
    return found != kinds.end() ? *found : kinds.front();
}

std::vector<std::string> ObjectKinds::pictures()
{
    std::vector<std::string> pictures;
    for (const ObjectKind& kind : all())
        for (const std::string& picture : kind.pictures)
            if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
                pictures.push_back(picture);
    return pictures;
}
} // namespace Grimvale
