// The main window's picture import: "Bild laden" and "Bild aus Clipboard".
#include "tform1.h"

void TForm1::Button2Click() {}
void TForm1::Button14Click() {}
