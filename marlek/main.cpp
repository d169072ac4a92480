#include "console/real/real_program.h"
#include "marlek/marlek.h"

int main() { return console::run_real_program("MARLEK", marlek::run); }
