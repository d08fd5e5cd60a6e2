// The program entry.
// pending: the start-up sequence.
int main() {
  return 0;
}
