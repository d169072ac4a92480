#include "console/real/real_program.h"
#include "dorvan/dorvan.h"

int main() { return console::run_real_program("DORVAN", dorvan::run); }
