// The link check's whole program: the library it links brings every object of its own, so the link
// fails if any of them calls what the library's declared dependencies do not provide.
int main() { return 0; }
