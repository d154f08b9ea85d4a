#include <cstdio>
int main() { std::puts("longhand"); return 0; }
