// The main window's information panels: help text, rights notice, home page.
#include "tform1.h"

void TForm1::Button6Click() {}
void TForm1::Button15Click() {}
void TForm1::Button9Click() {}
