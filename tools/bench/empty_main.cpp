// bench_empty: the process floor, a program built like dumpconfig that does nothing.
int main() { return 0; }
