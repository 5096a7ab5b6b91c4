#pragma once

namespace Grimvale::SoundEvents
{
// Every sound event the game plays, named once. The identifiers are the ones the sound banks carry
// (tools/soundgen/manifests), so they never change.
constexpr const char* PLAYER_SPAWN = "{0046c7a1-f1bc-4207-99d5-0e79a1b027a4}";
constexpr const char* JUMP = "{827f2b65-6464-45fd-992b-f749f91f8e2d}";
constexpr const char* BOUNCE_JUMP = "{ca047346-ae87-4f28-83ef-42dde3c5bdd6}";
constexpr const char* WALL_HIT = "{ac69e318-49b4-4e5f-b746-3dbbaa3140b4}";
constexpr const char* DEATH = "{6dd6fa20-28d9-4999-a966-fb414a96feda}";
constexpr const char* WALL_SLIDE = "{d7d1beae-0063-45f2-aa5f-c26ed8d0ffcf}";
constexpr const char* STEP = "{c3a296a7-9102-47a9-99ee-b21b616b3c9a}";
constexpr const char* CHECKPOINT_LIT = "{08555c24-9f36-46d8-91c7-929477ff04aa}";
constexpr const char* LEVER_PULLED = "{3031a8b1-f861-47db-ae39-b0b7d642d63a}";
constexpr const char* LEVER_TRAIL = "{3968b140-f549-4354-a898-8b14bc4798fc}";
constexpr const char* OBJECT_BREAKS = "{987da829-4397-4e3e-9bb5-53f6a59bce92}";
constexpr const char* OBJECT_ACTIVATED = "{327c5f6f-bf67-46e8-877e-569ddecd1a0b}";
constexpr const char* LEVEL_FINISHED = "{b9227326-6893-4a74-bd81-b9f444d87188}";
constexpr const char* DEATH_STING = "{4b6dad91-0593-4ad8-8192-ba6b3e6c650d}";

// The music: the menus' theme and the level themes, by the names the level list uses.
constexpr const char* MENU_MUSIC = "{c06df015-74e1-480f-9350-d67b6a407b25}";
constexpr const char* FOREST_MUSIC = "{30c6091b-9100-4948-ad9d-e558f9d31f73}";
constexpr const char* CAVES_MUSIC = "{04c6af62-af1a-42de-bc74-4e7e6fa6963e}";
constexpr const char* FINALE_MUSIC = "{e9271912-dd3e-4662-bc78-61a364ae97cd}";
constexpr const char* PEAKS_MUSIC = "{2da5e7b0-4197-47cb-a1e0-64477770f56f}";

struct NamedEvent
{
    // As the sound manifests name it.
    const char* name;
    const char* guid;
};

// All of them, so that a check can hold the banks to the game.
constexpr NamedEvent ALL[] = {
    {"player spawn", PLAYER_SPAWN},
    {"jump", JUMP},
    {"bounce-pad jump", BOUNCE_JUMP},
    {"wall hit", WALL_HIT},
    {"death", DEATH},
    {"wall slide", WALL_SLIDE},
    {"step", STEP},
    {"checkpoint lit", CHECKPOINT_LIT},
    {"lever pulled", LEVER_PULLED},
    {"lever trail travelling", LEVER_TRAIL},
    {"object breaks", OBJECT_BREAKS},
    {"object activated", OBJECT_ACTIVATED},
    {"level finished", LEVEL_FINISHED},
    {"death sting", DEATH_STING},
    {"menu music", MENU_MUSIC},
    {"level music", FOREST_MUSIC},
    {"caves music", CAVES_MUSIC},
    {"finale music", FINALE_MUSIC},
    {"peaks music", PEAKS_MUSIC},
};
} // namespace Grimvale::SoundEvents
