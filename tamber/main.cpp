#include "console/real/real_program.h"
#include "tamber/tamber.h"

int main() { return console::run_real_program("TAMBER", tamber::run); }
