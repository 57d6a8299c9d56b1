// The main window's places. The groups grow by a row where controls still to come keep their
// places, and the groups below move down by as much; nothing else moves.
#include "mainlayout.h"

#include <QtGlobal>

#include <cstring>

namespace mainlayout {

namespace {

constexpr Place kPlaces[] = {
    // "Hier die Übungen erstellen!": the entry, its picture and sound, and (last row) whole exercises.
    {"GroupBox1", "Form1", QRect(12, 12, 448, 392)},
    {"Edit3Label", "GroupBox1", QRect(16, 38, 0, 0)},
    {"Edit3", "GroupBox1", QRect(16, 56, 280, 28)},
    {"Button1", "GroupBox1", QRect(336, 54, 96, 32)},
    {"Edit1Label", "GroupBox1", QRect(16, 92, 0, 0)},
    {"Edit1", "GroupBox1", QRect(16, 110, 310, 28)},
    {"Button12", "GroupBox1", QRect(336, 110, 70, 28)},
    {"Button16", "GroupBox1", QRect(16, 150, 180, 34)},
    {"Button4", "GroupBox1", QRect(272, 150, 160, 34)},
    {"BitBtn1", "GroupBox1", QRect(16, 198, 140, 40)},
    {"Label4", "GroupBox1", QRect(170, 209, 0, 0)},
    {"Edit2", "GroupBox1", QRect(204, 204, 52, 28)},
    {"BitBtn2", "GroupBox1", QRect(270, 198, 140, 40)},
    {"Button2", "GroupBox1", QRect(16, 250, 180, 34)},
    {"Button14", "GroupBox1", QRect(212, 250, 220, 34)},
    {"Button17", "GroupBox1", QRect(16, 296, 120, 34)},  // "Neue Übung"
    {"Button18", "GroupBox1", QRect(148, 296, 124, 34)}, // "Ordner laden"
    {"Button19", "GroupBox1", QRect(284, 296, 148, 34)}, // "Übung weitergeben"
    // The entry's own sounds: recorded ("Aufnehmen") or spoken for every entry still without one.
    {"Button23", "GroupBox1", QRect(16, 342, 136, 34)},  // "Aufnehmen"
    {"Button24", "GroupBox1", QRect(160, 342, 176, 34)}, // "Aussprache erzeugen"
    {"ProgressBar1", "GroupBox1", QRect(344, 346, 88, 26)},

    // "Hier üben + spielen:": loading and the practice windows, then (last row) the learner's own.
    {"GroupBox2", "Form1", QRect(12, 416, 448, 184)},
    {"Button3", "GroupBox2", QRect(16, 42, 200, 38)},
    {"Button7", "GroupBox2", QRect(232, 42, 200, 38)},
    {"Button10", "GroupBox2", QRect(16, 88, 200, 38)},
    {"Button8", "GroupBox2", QRect(232, 88, 200, 38)},
    {"Button20", "GroupBox2", QRect(16, 134, 200, 38)},  // "Einstellungen"
    {"Button21", "GroupBox2", QRect(232, 134, 200, 38)}, // "Übersicht"

    // Top right, in one row above the picture and the table: the help text and the rights notice
    // cover the rest of the window at their full size, and the buttons that hide them (and the
    // table's) must stay in reach.
    {"GroupBox3", "Form1", QRect(466, 8, 536, 76)},
    {"Button6", "GroupBox3", QRect(14, 36, 118, 32)},
    {"Button15", "GroupBox3", QRect(140, 36, 122, 32)},
    {"Button9", "GroupBox3", QRect(270, 36, 100, 32)},
    {"Button5", "GroupBox3", QRect(378, 36, 144, 32)},

    // The play button sits in GroupBox1's row of "Sound hinzufügen" and "Datei speichern", between them.
    {"BitBtn3", "Form1", QRect(12 + 204, 12 + 150, 44, 34)},

    {"Panel2", "Form1", QRect(476, 92, 0, 0)},
    {"Image2", "Panel2", QRect(4, 4, 0, 0)},
    // Right of the groups, over the picture, so that "Tabelle ausblenden" and the name field
    // beside it stay in reach while the table is shown.
    {"Panel1", "Form1", QRect(472, 92, 526, 580)},
    {"StringGrid1", "Panel1", QRect(2, 2, 522, 576)},
    {"Button13", "Form1", QRect(472, 682, 280, 34)},
    {"Button22", "Form1", QRect(764, 682, 180, 34)}, // "Blätter drucken", beside the name export

    {"Memo1", "Form1", QRect(18, 86, 976, 624)},
    {"Memo2", "Form1", QRect(14, 13, 386, 693)},
};

} // namespace

std::span<const Place> places()
{
    return kPlaces;
}

const Place& place(const char* name)
{
    for (const Place& p : kPlaces) {
        if (std::strcmp(p.name, name) == 0)
            return p;
    }
    qFatal("mainlayout: no place for %s", name);
}

} // namespace mainlayout
