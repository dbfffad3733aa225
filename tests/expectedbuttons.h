/*
 * Lists, as fixed data, the thirty option buttons the editor must show: each with its short name,
 * its index in its own array, its flag bit, its caption, its tool tip and its place. The rows run
 * dm0 to dm18 by index, then the zv buttons by index. zv1, zv9 and zv11 have no row, so nineteen
 * dm rows and eleven zv rows make thirty. Every place is 153 x 33 pixels in a grid of three
 * columns at x 8, 168 and 328, with rows 40 pixels apart from y 8 and ten to a column, filled top
 * to bottom.
 */
#pragma once

#include <QRect>
#include <QtGlobal>

#include <array>

// The thirty option buttons as the editor must show them, written out here rather than
// taken from the program, so that a moved bit, a respelled caption or two swapped
// buttons show up as a difference.
struct ExpectedButton
{
    const char *name; // "dm14" is chkButton(14), "zv3" is chkButton2(3)
    // The element's index within its own array, chkButton or chkButton2; the same number ends the
    // short name.
    short index;
    // In every row the bit is 1 shifted left by the index: dm14 has 16384 and zv10 has 1024.
    qint32 bit;
    const char *caption;
    // Empty for each dm button; only the zv buttons carry a tool tip.
    const char *toolTip;
    QRect place; // in the client area, in pixels
};

// Worked place: dm14 is the fifth row of the second column, so x is 168 and y is 8 + 4 x 40 = 168;
// zv0 closes that column at y 368.
inline const std::array<ExpectedButton, 30> ExpectedButtons{{
        {"dm0", 0, 1, "No Health", "", QRect(8, 8, 153, 33)},
        {"dm1", 1, 2, "No items", "", QRect(8, 48, 153, 33)},
        {"dm2", 2, 4, "Weapons Stay", "", QRect(8, 88, 153, 33)},
        {"dm3", 3, 8, "No Falling", "", QRect(8, 128, 153, 33)},
        {"dm4", 4, 16, "Instant Items", "", QRect(8, 168, 153, 33)},
        {"dm5", 5, 32, "Same Level", "", QRect(8, 208, 153, 33)},
        {"dm6", 6, 64, "Skin Teams", "", QRect(8, 248, 153, 33)},
        {"dm7", 7, 128, "Model Teams", "", QRect(8, 288, 153, 33)},
        {"dm8", 8, 256, "No Friendly Fire", "", QRect(8, 328, 153, 33)},
        {"dm9", 9, 512, "Spawn Farthest", "", QRect(8, 368, 153, 33)},
        {"dm10", 10, 1024, "Force Respawn", "", QRect(168, 8, 153, 33)},
        {"dm11", 11, 2048, "No Armor", "", QRect(168, 48, 153, 33)},
        {"dm12", 12, 4096, "Allow Exit", "", QRect(168, 88, 153, 33)},
        {"dm13", 13, 8192, "Infinite Ammo", "", QRect(168, 128, 153, 33)},
        {"dm14", 14, 16384, "Quad Drop", "", QRect(168, 168, 153, 33)},
        {"dm15", 15, 32768, "Fixed FOV", "", QRect(168, 208, 153, 33)},
        {"dm16", 16, 65536, "CTF Force Join", "", QRect(168, 248, 153, 33)},
        {"dm17", 17, 131072, "Armor Protect", "", QRect(168, 288, 153, 33)},
        {"dm18", 18, 262144, "CTF No Tech", "", QRect(168, 328, 153, 33)},
        {"zv0", 0, 1, "Allow Friendly Fire",
         "If set this will allow homing rockets, laserballs, proximity bombs to target "
         "teammates.  It will also allow the decoys their owners",
         QRect(168, 368, 153, 33)},
        {"zv2", 2, 4, "No Respawning in Forts", "Turns off spawning in own fort",
         QRect(328, 8, 153, 33)},
        {"zv3", 3, 8, "No Homing Rockets", "Turns off homing rockets", QRect(328, 48, 153, 33)},
        {"zv4", 4, 16, "No Flying(Jetpacks)", "Turns off ability to fly", QRect(328, 88, 153, 33)},
        {"zv5", 5, 32, "Decoy Persue", "Will let the decoy chase after an enemy",
         QRect(328, 128, 153, 33)},
        {"zv6", 6, 64, "No Railgun Effect", "Turns off the spiral effect of the railgun",
         QRect(328, 168, 153, 33)},
        {"zv7", 7, 128, "No Turret Grenades", "Turns off turret grenades",
         QRect(328, 208, 153, 33)},
        {"zv8", 8, 256, "No Earthquake Grenades", "Turns off earthquake grenades",
         QRect(328, 248, 153, 33)},
        {"zv10", 10, 1024, "Allow Map Voting", "Will let players vote for the next map",
         QRect(328, 288, 153, 33)},
        {"zv12", 12, 4096, "No TF Style Capturing Flags",
         "Turns off capturing flags in the TF style", QRect(328, 328, 153, 33)},
        {"zv13", 13, 8192, "No Player Classes", "Turns off player classes",
         QRect(328, 368, 153, 33)},
}};
