/*
 * Turns a JSON layout into a checked list of named blocks, and a flat save file into an image
 * whose blocks can be looked up by symbol and read as integers or ant-list slots. A layout goes
 * from file bytes through the UTF-8 check, the JSON parse and validar_layout. A save goes through
 * ler_inteiro into ImagemSave::nova, which checks the layout again and assigns each block its
 * offset. The block readers all go through procurar and rely on the ranges nova set up. Failures
 * travel back as text, and the functions that open a file put its path in front.
 */
#include "formats/save.hpp"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "formats/bytes.hpp"

// The specialisations for both layout types must stand before json::ler<LayoutSave> is used
// further down, since the language requires an explicit specialisation to be declared before its
// first use.
template <>
struct engine::json::Registro<engine::formats::save::BlocoLayout> {
  using B = engine::formats::save::BlocoLayout;
  static constexpr std::string_view nome = "BlocoLayout";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("simbolo", &B::simbolo), obrigatorio("count", &B::count),
                      obrigatorio("tamanho", &B::tamanho), opcional("endereco", &B::endereco));
};

template <>
struct engine::json::Registro<engine::formats::save::LayoutSave> {
  using L = engine::formats::save::LayoutSave;
  static constexpr std::string_view nome = "LayoutSave";
  static constexpr auto campos = std::make_tuple(obrigatorio("total_bytes", &L::total_bytes),
                                                 obrigatorio("blocos", &L::blocos));
};

namespace engine::formats::save {

namespace {

constexpr std::uint64_t MAXIMO_U64 = std::numeric_limits<std::uint64_t>::max();

std::string texto_erro(int codigo) {
  return std::generic_category().message(codigo);
}

// Returns a bare unexpected, so readers with different result types can all return it directly and
// give the same text for an absent symbol.
std::unexpected<std::string> sem_bloco(std::string_view simbolo) {
  return falha("block {} does not exist in the layout", simbolo);
}

// ---------------------------------------------------------------------------------------------
// The few system calls the files need, on both platforms.

#ifdef _WIN32
using Tamanho = struct _stat64;
int abrir_leitura(const std::filesystem::path& p) {
  // Without _O_BINARY the Windows runtime would turn CR LF pairs into LF and stop at a Ctrl-Z
  // byte, so the bytes read would no longer match the measured size.
  return ::_wopen(p.c_str(), _O_RDONLY | _O_BINARY);
}
int medir(int fd, Tamanho& st) {
  return ::_fstat64(fd, &st);
}
bool e_pasta(const Tamanho& st) {
  return (st.st_mode & _S_IFMT) == _S_IFDIR;
}
std::ptrdiff_t ler_sistema(int fd, void* p, std::size_t n) {
  // _read takes an unsigned count and returns an int; the cap of 2^30 fits both. The caller loops,
  // so a shorter read loses nothing.
  return ::_read(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
int fechar(int fd) {
  return ::_close(fd);
}
#else
using Tamanho = struct stat;
int abrir_leitura(const std::filesystem::path& p) {
  return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
}
int medir(int fd, Tamanho& st) {
  return ::fstat(fd, &st);
}
bool e_pasta(const Tamanho& st) {
  return S_ISDIR(st.st_mode);
}
std::ptrdiff_t ler_sistema(int fd, void* p, std::size_t n) {
  return ::read(fd, p, std::min<std::size_t>(n, 1u << 30));
}
int fechar(int fd) {
  return ::close(fd);
}
#endif

// Closes on every path out.
class Descritor {
 public:
  // Takes ownership of the descriptor. A negative number from a failed open is accepted, and the
  // destructor then closes nothing.
  explicit Descritor(int fd) : fd_(fd) {}
  ~Descritor() {
    if (fd_ >= 0) (void)fechar(fd_);
  }
  // A copy would close the same number twice, and the second close could hit a file opened in the
  // meantime.
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A whole file; `conferir` sees its size before anything is read and may refuse it. A system
// failure gives the system's error text alone.
Resultado<Bytes> ler_inteiro(const std::filesystem::path& caminho,
                             const std::function<Resultado<void>(std::uint64_t)>& conferir) {
  Descritor d(abrir_leitura(caminho));
  // errno still belongs to the open here, because the Descritor constructor only stores the
  // number.
  if (d.fd() < 0) return falha(texto_erro(errno));
  Tamanho st{};
  if (medir(d.fd(), st) != 0) return falha(texto_erro(errno));
  // On POSIX systems a directory can be opened for reading, so it is turned away here, before its
  // size reaches `conferir`.
  if (e_pasta(st)) return falha(texto_erro(EISDIR));
  // st_size is signed; a negative value cast directly would become an enormous unsigned size.
  const auto tamanho = static_cast<std::uint64_t>(st.st_size < 0 ? 0 : st.st_size);
  // Runs before the reserve, so a refused size costs no allocation.
  if (auto ok = conferir(tamanho); !ok) return std::unexpected(std::move(ok.error()));
  Bytes dados;
  dados.reserve(static_cast<std::size_t>(tamanho));
  std::array<std::uint8_t, 1 << 16> bloco{};
  for (;;) {
    const std::ptrdiff_t n = ler_sistema(d.fd(), bloco.data(), bloco.size());
    if (n < 0) {
      // A signal arrived before any data was transferred, so repeating the read skips nothing.
      if (errno == EINTR) continue;
      return falha(texto_erro(errno));
    }
    // Only zero means end of file; a read shorter than the buffer just leads to another round.
    if (n == 0) break;
    dados.insert(dados.end(), bloco.begin(), bloco.begin() + n);
    // A file that grows while it is read is refused by the caller's size check anyway.
    if (dados.size() > tamanho) break;
  }
  return dados;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

Resultado<void> validar_layout(const LayoutSave& layout) {
  // The keys are views into the layout's own strings, which outlive this local map. The value is
  // the block's position, kept for the error text.
  std::unordered_map<std::string_view, std::size_t> vistos;
  vistos.reserve(layout.blocos.size());
  for (std::size_t i = 0; i < layout.blocos.size(); ++i) {
    // try_emplace leaves an existing entry alone, so `onde` points at the first occurrence:
    // symbols P, Q, P are reported as repeated in blocks 0 and 2.
    const auto [onde, novo] = vistos.try_emplace(layout.blocos[i].simbolo, i);
    if (!novo) {
      return falha("symbol {} repeated in blocks {} and {}", layout.blocos[i].simbolo, onde->second,
                   i);
    }
  }
  std::uint64_t soma = 0;
  for (const BlocoLayout& b : layout.blocos) {
    // A layout whose sizes pass 2^64 cannot add up to total_bytes; say so without wrapping.
    const bool produto_excede = b.tamanho != 0 && b.count > MAXIMO_U64 / b.tamanho;
    // Multiplies only once the division has shown that the product fits. With tamanho 4 the
    // quotient is 2^62 - 1, so a count of 2^62 is caught; a tamanho of 0 skips the division and
    // contributes 0.
    const std::uint64_t t = produto_excede ? 0 : b.count * b.tamanho;
    // Compares against the room left, because soma + t could itself wrap while MAXIMO_U64 - soma
    // cannot.
    if (produto_excede || t > MAXIMO_U64 - soma) {
      return falha("sum of the blocks (more than {}) differs from total_bytes ({})", MAXIMO_U64,
                   layout.total_bytes);
    }
    soma += t;
  }
  if (soma != layout.total_bytes) {
    return falha("sum of the blocks ({}) differs from total_bytes ({})", soma, layout.total_bytes);
  }
  // The sum equals total_bytes by now, so this also bounds each block's size. A total of exactly
  // 16777216 passes.
  if (layout.total_bytes > LIMITE_TOTAL_BYTES) {
    return falha("total_bytes ({}) exceeds the limit of {} bytes", layout.total_bytes,
                 LIMITE_TOTAL_BYTES);
  }
  return {};
}

Resultado<LayoutSave> analisar_layout(std::string_view texto) {
  auto valor = json::analisar(texto);
  if (!valor) return falha("save layout: {}", valor.error());
  auto layout = json::ler<LayoutSave>(*valor);
  if (!layout) return falha("save layout: {}", layout.error());
  if (auto ok = validar_layout(*layout); !ok) return std::unexpected(std::move(ok.error()));
  return std::move(*layout);
}

Resultado<LayoutSave> ler_layout(const std::filesystem::path& caminho) {
  auto bytes = ler_inteiro(caminho, [](std::uint64_t) -> Resultado<void> { return {}; });
  if (!bytes) return falha("{}: {}", utf8::do_caminho(caminho), bytes.error());
  // The view borrows the buffer in `bytes`, which must stay alive until the parse below has
  // returned.
  const std::string_view texto(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (auto pos = utf8::primeiro_invalido(texto)) {
    return falha("{}: invalid UTF-8 at byte {}", utf8::do_caminho(caminho), *pos);
  }
  auto layout = analisar_layout(texto);
  if (!layout) return falha("{}: {}", utf8::do_caminho(caminho), layout.error());
  return layout;
}

// ---------------------------------------------------------------------------------------------
// Lists

std::string nome_indice_lista(Lista lista) {
  return fmt::format("ListIndex{}", letra(lista));
}

std::string nome_coluna_lista(Lista lista, char coluna) {
  return fmt::format("{}list{}", letra(lista), coluna);
}

// ---------------------------------------------------------------------------------------------
// The image

Resultado<ImagemSave> ImagemSave::nova(const LayoutSave& layout, Bytes bytes) {
  // A layout can also be built by hand without passing through analisar_layout, and the offsets
  // below depend on these checks.
  if (auto ok = validar_layout(layout); !ok) return std::unexpected(std::move(ok.error()));
  if (bytes.size() != layout.total_bytes) {
    return falha("save has {} bytes; the layout expects {}", bytes.size(), layout.total_bytes);
  }
  ImagemSave imagem;
  imagem.bytes_ = std::move(bytes);
  imagem.blocos_.reserve(layout.blocos.size());
  imagem.indice_.reserve(layout.blocos.size());
  // The checks above keep every product and running offset within the image's size.
  std::size_t inicio = 0;
  // Blocks lie back to back with no padding: sizes 2, 500 and 4 start at 0, 2 and 502, and
  // `inicio` ends at 506, the total_bytes of such a layout.
  for (const BlocoLayout& b : layout.blocos) {
    const auto tamanho = static_cast<std::size_t>(b.count * b.tamanho);
    // Must come before the push_back, while size() is still the position the new entry will take.
    // Storing positions rather than pointers keeps the index valid when the image is copied or
    // moved.
    imagem.indice_.emplace(b.simbolo, imagem.blocos_.size());
    imagem.blocos_.push_back(EntradaBloco{b.simbolo, inicio, tamanho});
    inicio += tamanho;
  }
  return imagem;
}

// The transparent hash and comparison let the map be searched with a string_view, without building
// a string. The pointer leads into blocos_, so it is good only while the image lives.
const EntradaBloco* ImagemSave::procurar(std::string_view simbolo) const {
  const auto onde = indice_.find(simbolo);
  if (onde == indice_.end()) return nullptr;
  return &blocos_[onde->second];
}

std::optional<std::span<const std::uint8_t>> ImagemSave::bloco(std::string_view simbolo) const {
  const EntradaBloco* e = procurar(simbolo);
  if (e == nullptr) return std::nullopt;
  // The range lies inside bytes_ because nova matched the sum of the blocks to the buffer's
  // length. A block of size zero gives an empty span, which differs from the nullopt of an unknown
  // symbol.
  return std::span<const std::uint8_t>(bytes_).subspan(e->inicio, e->tamanho);
}

// Writes through the span change the image in place. Its length is fixed, so a block can be
// altered but never resized.
std::optional<std::span<std::uint8_t>> ImagemSave::bloco_mut(std::string_view simbolo) {
  const EntradaBloco* e = procurar(simbolo);
  if (e == nullptr) return std::nullopt;
  return std::span<std::uint8_t>(bytes_).subspan(e->inicio, e->tamanho);
}

Resultado<std::int16_t> ImagemSave::ler_i16(std::string_view simbolo) const {
  const auto b = bloco(simbolo);
  if (!b) return sem_bloco(simbolo);
  // The exact size is required before the value is dereferenced; a one-byte or four-byte block is
  // refused, not widened or cut. Bytes 34 12 give 4660, and FF FF give -1.
  if (b->size() != 2) return falha("block {} has {} bytes; expected {}", simbolo, b->size(), 2);
  return *i16le(*b, 0);
}

Resultado<std::int32_t> ImagemSave::ler_i32(std::string_view simbolo) const {
  const auto b = bloco(simbolo);
  if (!b) return sem_bloco(simbolo);
  if (b->size() != 4) return falha("block {} has {} bytes; expected {}", simbolo, b->size(), 4);
  return *i32le(*b, 0);
}

Resultado<std::span<const std::uint8_t>> ImagemSave::ler_coluna_lista(Lista lista) const {
  const std::string simbolo = nome_coluna_lista(lista, 'X');
  const auto b = bloco(simbolo);
  if (!b) return sem_bloco(simbolo);
  return *b;
}

Resultado<std::size_t> ImagemSave::capacidade_lista(Lista lista) const {
  auto x = ler_coluna_lista(lista);
  if (!x) return std::unexpected(std::move(x.error()));
  return x->size();
}

Resultado<std::uint8_t> ImagemSave::ler_indice_lista(Lista lista, char coluna,
                                                     std::size_t capacidade,
                                                     std::size_t slot) const {
  const std::string simbolo = nome_coluna_lista(lista, coluna);
  const auto b = bloco(simbolo);
  if (!b) return sem_bloco(simbolo);
  // `capacidade` normally comes from the X column, so this demands that the columns be equally
  // long. It also makes the slot check below enough to keep the index inside the block: with 500
  // slots, 499 is the last one accepted.
  if (b->size() != capacidade) {
    return falha("block {} has {} bytes; expected {}", simbolo, b->size(), capacidade);
  }
  if (slot >= capacidade) {
    return falha("index {} outside list {} ({})", slot, letra(lista), capacidade);
  }
  return (*b)[slot];
}

// Takes the capacity once from the X column and holds each column to it. A free slot is returned
// like an occupied one; callers look at T to tell them apart.
Resultado<EntradaFormiga> ImagemSave::ler_lista_formigas(Lista lista, std::size_t slot) const {
  const auto n = capacidade_lista(lista);
  if (!n) return std::unexpected(std::move(n.error()));
  if (slot >= *n) return falha("index {} outside list {} ({})", slot, letra(lista), *n);
  std::array<std::uint8_t, COLUNAS.size()> b{};
  for (std::size_t c = 0; c < COLUNAS.size(); ++c) {
    auto v = ler_indice_lista(lista, COLUNAS[c], *n, slot);
    if (!v) return std::unexpected(std::move(v.error()));
    b[c] = *v;
  }
  // Relies on COLUNAS and the members of EntradaFormiga having the same order, X, Y, M, T, S.
  // Reordering only one of them would still compile and would swap values.
  return EntradaFormiga{b[0], b[1], b[2], b[3], b[4]};
}

Resultado<ValoresAmarela> ImagemSave::ler_amarela() const {
  ValoresAmarela v;
  // Pairs each block's symbol with the address of the member it fills. The first block that is
  // absent or not two bytes long ends the read, and the partly filled values are dropped.
  const std::pair<std::string_view, std::int16_t*> campos[] = {
      {"MeMode", &v.MeMode}, {"MePlane", &v.MePlane}, {"MeLocX", &v.MeLocX}, {"MeLocY", &v.MeLocY},
      {"MeType", &v.MeType}, {"MeDir", &v.MeDir},     {"MeEgg", &v.MeEgg},   {"MeBase", &v.MeBase},
  };
  for (const auto& [simbolo, destino] : campos) {
    auto x = ler_i16(simbolo);
    if (!x) return std::unexpected(std::move(x.error()));
    *destino = *x;
  }
  return v;
}

// ---------------------------------------------------------------------------------------------
// Files

Resultado<ImagemSave> ler_arquivo(const LayoutSave& layout, const std::filesystem::path& caminho) {
  // The size is known before reading, so a wrong file is refused without loading it whole.
  auto bytes = ler_inteiro(caminho, [&](std::uint64_t tamanho) -> Resultado<void> {
    // This compares the size the system reports; nova later compares the bytes actually read.
    if (tamanho != layout.total_bytes) {
      return falha("save has {} bytes; the layout expects {}", tamanho, layout.total_bytes);
    }
    return {};
  });
  if (!bytes) return falha("{}: {}", utf8::do_caminho(caminho), bytes.error());
  // Catches a file whose length changed between measuring and reading. A layout that fails its own
  // checks is also reported here, after the read and under the save's path.
  auto imagem = ImagemSave::nova(layout, std::move(*bytes));
  if (!imagem) return falha("{}: {}", utf8::do_caminho(caminho), imagem.error());
  return imagem;
}

Resultado<void> gravar_arquivo(const ImagemSave& imagem, const std::filesystem::path& caminho,
                               FuncaoEscrita escrever) {
  // Hands over the whole buffer in image order, so an image loaded and not modified is written
  // back byte for byte.
  return gravar_atomico(caminho, imagem.bytes(), escrever);
}

}  // namespace engine::formats::save
