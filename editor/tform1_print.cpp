// The main window's picture copying, printing and name export.
#include "tform1.h"

void TForm1::MenuItem1Click() {}
void TForm1::MenuItem4Click() { printPicture(1.0); }
void TForm1::MenuItem5Click() { printPicture(0.8); }
void TForm1::MenuItem6Click() { printPicture(0.6); }
void TForm1::MenuItem7Click() { printPicture(0.5); }
void TForm1::printPicture(double) {}
void TForm1::Button13Click() {}
