// Linked with every object of one library (and only the libraries below it): the program exists
// so that a call from that library into a library above it fails to link.
int main() { return 0; }
