#include <cstdio>
int main() { std::puts("golf"); return 0; }
