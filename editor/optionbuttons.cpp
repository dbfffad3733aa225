/*
 * Holds the editor's two option-button tables, dmflags and zvflags, as constant arrays of index,
 * caption, tooltip and place in twips, and hands them out as spans. Captions and tooltips are only
 * marked for translation in the OptionButtons context, so the arrays keep the source texts that
 * Form1 translates in that same context.
 */
#include "editor/optionbuttons.h"

#include <QtGlobal>

#include <array>

namespace OptionButtons {

namespace {

// Three columns 2400 twips apart, ten rows 600 apart.
constexpr int Column1 = 120;
constexpr int Column2 = 2520;
// Only zvflags buttons stand in this column.
constexpr int Column3 = 4920;
constexpr int row(int r)
{
    // Row 0 is at 120 and row 9 at 120 + 5400 = 5520, the lowest row either table uses.
    return 120 + 600 * r;
}

// Marks a text for the translation tools without translating it, so the tables can stay constant
// expressions.
#define CAPTION(text) QT_TRANSLATE_NOOP("OptionButtons", text)

// The indices run from 0 to 18 with none missing. Indices 0 to 9 fill Column1, and 10 to 18 fill
// Column2 from row 0 to row 8, which leaves row 9 of Column2 for zvflags element 0.
constexpr std::array<OptionButton, 19> Dmflags{{
        {0, CAPTION("No Health"), nullptr, Column1, row(0)},
        {1, CAPTION("No items"), nullptr, Column1, row(1)},
        {2, CAPTION("Weapons Stay"), nullptr, Column1, row(2)},
        {3, CAPTION("No Falling"), nullptr, Column1, row(3)},
        {4, CAPTION("Instant Items"), nullptr, Column1, row(4)},
        {5, CAPTION("Same Level"), nullptr, Column1, row(5)},
        {6, CAPTION("Skin Teams"), nullptr, Column1, row(6)},
        {7, CAPTION("Model Teams"), nullptr, Column1, row(7)},
        {8, CAPTION("No Friendly Fire"), nullptr, Column1, row(8)},
        {9, CAPTION("Spawn Farthest"), nullptr, Column1, row(9)},
        {10, CAPTION("Force Respawn"), nullptr, Column2, row(0)},
        {11, CAPTION("No Armor"), nullptr, Column2, row(1)},
        {12, CAPTION("Allow Exit"), nullptr, Column2, row(2)},
        {13, CAPTION("Infinite Ammo"), nullptr, Column2, row(3)},
        {14, CAPTION("Quad Drop"), nullptr, Column2, row(4)},
        {15, CAPTION("Fixed FOV"), nullptr, Column2, row(5)},
        {16, CAPTION("CTF Force Join"), nullptr, Column2, row(6)},
        {17, CAPTION("Armor Protect"), nullptr, Column2, row(7)},
        {18, CAPTION("CTF No Tech"), nullptr, Column2, row(8)},
}};

// No button stands for indices 1, 9 or 11.
constexpr std::array<OptionButton, 11> Zvflags{{
        {0, CAPTION("Allow Friendly Fire"),
         CAPTION("If set this will allow homing rockets, laserballs, proximity bombs to target "
                 "teammates.  It will also allow the decoys their owners"),
         Column2, row(9)},
        {2, CAPTION("No Respawning in Forts"), CAPTION("Turns off spawning in own fort"), Column3,
         row(0)},
        {3, CAPTION("No Homing Rockets"), CAPTION("Turns off homing rockets"), Column3, row(1)},
        {4, CAPTION("No Flying(Jetpacks)"), CAPTION("Turns off ability to fly"), Column3, row(2)},
        {5, CAPTION("Decoy Persue"), CAPTION("Will let the decoy chase after an enemy"), Column3,
         row(3)},
        {6, CAPTION("No Railgun Effect"), CAPTION("Turns off the spiral effect of the railgun"),
         Column3, row(4)},
        {7, CAPTION("No Turret Grenades"), CAPTION("Turns off turret grenades"), Column3, row(5)},
        {8, CAPTION("No Earthquake Grenades"), CAPTION("Turns off earthquake grenades"), Column3,
         row(6)},
        {10, CAPTION("Allow Map Voting"), CAPTION("Will let players vote for the next map"),
         Column3, row(7)},
        {12, CAPTION("No TF Style Capturing Flags"),
         CAPTION("Turns off capturing flags in the TF style"), Column3, row(8)},
        {13, CAPTION("No Player Classes"), CAPTION("Turns off player classes"), Column3, row(9)},
}};

#undef CAPTION

} // namespace

// The span views a static array, so it stays valid for as long as the program runs.
std::span<const OptionButton> dmflags()
{
    return Dmflags;
}

std::span<const OptionButton> zvflags()
{
    return Zvflags;
}

} // namespace OptionButtons
