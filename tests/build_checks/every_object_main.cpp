// The program that every object of the runtime is linked into, for the link alone: it is
// never run.
int main() {
  return 0;
}
