// The main window's sound import and playback.
#include "tform1.h"

void TForm1::Button16Click() {}
void TForm1::BitBtn3Click() {}
