// Writes the seed inputs of every fuzz target into the folder given (one sub-folder per target,
// emptied first), from the fixture's writers and the shipped data files, so that no seed is kept
// in the repository and each one follows the writers as they change.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/partida/novo.hpp"
#include "fixture/ajuda.hpp"
#include "fixture/banco.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/fontes.hpp"
#include "fixture/imagens.hpp"
#include "fixture/informacao.hpp"
#include "fixture/janelas.hpp"
#include "fixture/menu.hpp"
#include "fixture/menu_exemplo.hpp"
#include "fixture/midi.hpp"
#include "fixture/ne.hpp"
#include "fixture/op2.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/senos.hpp"
#include "fixture/som.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/simulacao.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Bytes;

// The data files in the order of the first byte of a `dados` input.
constexpr std::string_view ARQUIVOS[] = {"jogo.json",
                                         "comum.json",
                                         "amarela.json",
                                         "casa.json",
                                         "geracao.json",
                                         "simulacao.json",
                                         "partida.json",
                                         "mensagens.json",
                                         "save_layout.json",
                                         "idiomas/idiomas.json",
                                         "idiomas/en.json",
                                         "feromonios.json",
                                         "ninho.json",
                                         "superficie.json",
                                         "inimigos.json",
                                         "desenho_aranha.json",
                                         "quintal.json",
                                         "codigos_trapaca.json",
                                         "experimental.json",
                                         "resolucao.json",
                                         "interface.json",
                                         "janelas.json",
                                         "moldura_principal.json",
                                         "barra_menus.json",
                                         "ajuda.json",
                                         "ajuda_contexto.json",
                                         "menus_mods.json",
                                         "popup_castas.json",
                                         "menus.json",
                                         "menu_ferramentas.json",
                                         "info.json",
                                         "exame.json",
                                         "video.json",
                                         "telas.json",
                                         "tela_jogo.json",
                                         "mapa.json",
                                         "mini_mapa.json",
                                         "quintal_mapa.json"};

// The root folder of the seeds. A file lands in raiz/alvo/nome, where alvo is the fuzz target's
// name. main empties its own list of those sub-folders before anything is written, so a new target
// name used here must also go into that list, or files of earlier runs stay beside the new ones.
struct Sementes {
  fs::path raiz;

  // The binary form. The functions below build an input in memory and hand it over whole, so a
  // second call with the same alvo and nome names the same path; two seeds of one target need
  // different names.
  void por(std::string_view alvo, std::string_view nome, const Bytes& bytes) const {
    fixture::gravar(raiz / alvo / nome, bytes);
  }
  // The text form writes the view's own length, with no terminator added. A view with zero bytes
  // inside keeps them, which the several-manifest seeds depend on.
  void por(std::string_view alvo, std::string_view nome, std::string_view texto) const {
    fixture::gravar(raiz / alvo / nome, texto);
  }
};

// Concatenates the parts in the order given, and an empty part adds nothing. In the calls below a
// braced {1} is a part of one byte with value 1, not a length, which is how the selector bytes are
// put in front of an input.
Bytes juntar(std::initializer_list<Bytes> partes) {
  Bytes r;
  for (const Bytes& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// The split form of alvo.hpp: the u32 length of the first part, then both parts.
Bytes dividido(const Bytes& primeiro, const Bytes& segundo) {
  // The length goes out least significant byte first: a first part of 300 bytes (0x12C) gives 2C
  // 01 00 00. An empty first part still gets its four zero bytes.
  const auto n = static_cast<std::uint32_t>(primeiro.size());
  Bytes r{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  // The second part carries no length, so it runs to the end of the input. It may itself be the
  // result of this function, as the card seeds do to pack three parts into one input.
  return juntar({r, primeiro, segundo});
}

// Takes the characters as they are, without a closing zero, so the size equals the text's length
// in bytes (not in letters, for text outside ASCII).
Bytes de_texto(std::string_view t) {
  return Bytes(t.begin(), t.end());
}

// Seeds for a bank made of an index and a data part, split by dividido. The text repeats "tres
// formigas" so that the compressor has earlier bytes to refer back to.
void banco(const Sementes& s) {
  const Bytes texto = de_texto("uma formiga, duas formigas, tres formigas, tres formigas");
  // The same text is stored once plain and once compressed, so both ways of reading an object
  // start from valid data. The third object is binary, compressed and carries an extra flag bit.
  const auto a = fixture::escrever_banco({{.tipo = 4, .id = 1, .dados = texto},
                                          {.tipo = 2, .id = 7, .dados = texto, .comprimido = true},
                                          {.tipo = 9,
                                           .id = 1000,
                                           .dados = fixture::bytes_senos(),
                                           .comprimido = true,
                                           .flags_extras = 0x80}});
  s.por("banco", "tres_objetos", dividido(a.ndx, a.dat));
  const auto sons = fixture::escrever_banco(fixture::objetos_sound({1, 2}, {11020}));
  s.por("banco", "sons", dividido(sons.ndx, sons.dat));
  // A bank without objects: the writer still produces both parts, so the seed starts from whatever
  // an empty index looks like rather than from an empty input.
  const auto vazio = fixture::escrever_banco({});
  s.por("banco", "vazio", dividido(vazio.ndx, vazio.dat));
  const auto n = static_cast<std::uint16_t>(texto.size());
  // An empty first part marks this form: four zero bytes, then the size of the unpacked text in
  // two bytes, low byte first, then the compressed data. The text has 56 characters, so the input
  // begins 00 00 00 00 38 00.
  s.por("banco", "so_lzss",
        dividido({}, juntar({{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)},
                             fixture::comprimir_lzss(texto)})));
}

// One seed for each way the fixture can write a bitmap, so that mutation begins from a valid image
// of each kind instead of having to find the headers by chance.
void bitmap(const Sementes& s) {
  const auto imagem = fixture::imagem_de_teste(13, 7, 1);
  const auto duas_cores = fixture::imagem_de_teste(17, 5, 2, 2);
  fixture::Imagem preto_e_branco = duas_cores;
  // The one-bit writer gets an image holding just the values 0 and 15: a pixel of 0 stays 0 and a
  // pixel of 1 becomes 15. The work is done on a copy because the source image is const.
  for (auto& p : preto_e_branco.pixels) p = p != 0 ? 15 : 0;
  s.por("bitmap", "planar", fixture::bitmap_planar(imagem));
  s.por("bitmap", "um_bit", fixture::bitmap_um_bit(preto_e_branco));
  s.por("bitmap", "quatro_bits", fixture::bitmap_quatro_bits(imagem));
  // Packs the very bytes of the planar seed, so the two inputs describe the same picture with and
  // without the packing.
  s.por("bitmap", "empacotado", fixture::empacotar_bitmap(fixture::bitmap_planar(imagem)));
  std::vector<fixture::Imagem> tiles;
  // The last argument differs (10, 11, 12) so that the three tiles are asked for with different
  // values rather than as copies of one.
  for (std::uint32_t i = 0; i < 3; ++i) tiles.push_back(fixture::imagem_de_teste(16, 16, 10 + i));
  const Bytes set = fixture::tileset(tiles);
  // A leading byte 1, which the seeds above do not add, and then the same tile set twice, one
  // right after the other.
  s.por("bitmap", "dois_tilesets", juntar({{1}, set, set}));
}

// Builds a small executable with two segments, one of text and one of 300 equal bytes, and adds
// cursors to it before it is written; the writer must come last because it serialises what exe
// holds at that moment.
void ne(const Sementes& s) {
  fixture::ExecutavelNe exe;
  exe.segmentos = {{.dados = de_texto("segmento um")}, {.dados = Bytes(300, 0x5A)}};
  // The explicit std::uint16_t and std::string matter: this cursor is identified by a number and
  // the next one by a name, so both kinds of resource identifier appear in one file.
  fixture::adicionar_cursor(exe, std::uint16_t{1}, 1, fixture::cursor_de_teste(32, 32, 3));
  fixture::adicionar_cursor(exe, std::string("SETA"), 2, fixture::cursor_de_teste(16, 8, 4));
  s.por("ne", "cursores_e_segmentos", fixture::escrever_ne(exe));
  // The font file holds two complete fonts, so a reader has to go on past the first one.
  const std::vector<Bytes> fnts{fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Helv", 8, 5)),
                                fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Tms", 12, 6))};
  s.por("ne", "fon", fixture::escrever_fon(fnts));
}

// Bare fonts, without the executable wrapper of the "fon" seed above: two from the .fnt writer and
// one from the Mac writer.
void fonte(const Sementes& s) {
  s.por("fonte", "fnt", fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Helv", 10, 7)));
  s.por("fonte", "fnt_largo",
        fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Sys", 16, 8, 0x01, 0xFE)));
  s.por("fonte", "mac", fixture::escrever_font_mac(fixture::fonte_mac_de_teste(9, 127, -1, 9)));
}

// Each input starts with a byte that selects the form: 0 a layout with its names, 1 colours, 2
// positions, 3 a list of texts. Forms 0 and 1 go on with a split pair; forms 2 and 3 are a single
// block without a length.
void janela(const Sementes& s) {
  fixture::ModeloJanela modelo;
  // One window whose objects differ in type and in the data attached to them: texts in two
  // encodings, one bitmap, two bitmaps, a relief and a box with no data. An object left out here
  // is a data shape that mutation would have to invent.
  modelo.objetos = {
      {.nome = "janela", .retangulo = {0, 0, 200, 120}, .tipo = 0},
      {.nome = "titulo",
       .retangulo = {4, 4, 196, 20},
       .tipo = 5,
       .dados = fixture::dados_texto(5, 0, "T\u00edtulo")},
      {.nome = "figura",
       .retangulo = {10, 30, 42, 62},
       .tipo = 6,
       .dados = fixture::dados_bitmap(3)},
      {.nome = "duas",
       .retangulo = {50, 30, 82, 62},
       .tipo = 13,
       .flags = fixture::kVisivel | fixture::kSegundaCor,
       .dados = fixture::dados_dois_bitmaps(4, 5)},
      {.nome = "texto",
       .retangulo = {4, 70, 196, 90},
       .tipo = 16,
       .flags = fixture::kVisivel | fixture::alinhamento(3),
       .dados = fixture::dados_texto(16, 1, "ok")},
      {.nome = "latin",
       .retangulo = {4, 90, 196, 110},
       .tipo = 18,
       .dados = fixture::dados_texto_latin1("\u00e0 bient\u00f4t")},
      {.nome = "relevo",
       .retangulo = {100, 30, 190, 60},
       .tipo = 19,
       .dados = fixture::dados_relevo(2)},
      {.nome = "caixa", .retangulo = {120, 64, 190, 68}, .tipo = 2, .cor = 3},
  };
  s.por("janela", "layout",
        juntar({{0}, dividido(fixture::layout_janela(modelo), fixture::nomes_janela(modelo))}));
  // The same layout with an empty second part: the layout's length is still written, and the input
  // simply ends after it.
  s.por("janela", "layout_sem_nomes", juntar({{0}, dividido(fixture::layout_janela(modelo), {})}));
  const std::vector<fixture::CorElemento> cores{{.tinta = 1}, {.tinta = 2, .fundo = 3}, {}};
  // The header is built for 3 entries and the table has exactly 3, the last one with default
  // values. Keep the two numbers equal when adding a colour, or the seed stops being a well-formed
  // one.
  s.por("janela", "cores",
        juntar({{1}, dividido(fixture::cabecalho_de_cores(3), fixture::tabela_de_cores(cores))}));
  const std::vector<fixture::PosicaoTabela> posicoes{{1, 2, 3, 4}, {640, 480, 10, 10}};
  s.por("janela", "posicoes", juntar({{2}, fixture::tabela_de_posicoes(posicoes)}));
  // An empty text between others and letters outside ASCII are there on purpose: the first has
  // length zero, the second more bytes than letters.
  const std::vector<std::string> textos{"zero", "Caf\u00e9", "", "tr\u00eas"};
  s.por("janela", "textos", juntar({{3}, fixture::lista_de_textos(textos)}));
}

void hlp(const Sementes& s) {
  const std::vector<std::string> frases{"the ", "ant ", "colony"};
  fixture::FontesHlp fontes;
  fontes.faces = {"Helv", "Tms Rmn"};
  fontes.descritores = {{.atributos = fixture::kNegrito, .face = 1}, {.meios_pontos = 24}};
  // The internal files of a minimal help file. The topic file is filler, 40 bytes of value 1, and
  // is the one entry that asks for slack space after its data.
  const std::vector<fixture::ArquivoInternoHlp> arquivos{
      {.nome = "|SYSTEM", .dados = fixture::hlp_system({.titulo = "Ajuda \u00e9"})},
      {.nome = "|Phrases", .dados = fixture::hlp_frases(frases)},
      {.nome = "|FONT", .dados = fixture::hlp_fontes(fontes)},
      {.nome = "|TOPIC", .dados = Bytes(40, 1), .folga = 8},
  };
  s.por("hlp", "pequeno", fixture::escrever_hlp(arquivos));
  s.por("hlp", "jogo", fixture::ajuda_do_jogo());
  // The same four files, but with pages of 64 bytes, one entry per leaf and the leaves in inverted
  // order. Finding a file then means following the links between leaves instead of reading a
  // single page.
  s.por("hlp", "folhas_encadeadas",
        fixture::escrever_hlp(
            arquivos, {.tamanho_pagina = 64, .entradas_por_folha = 1, .folhas_invertidas = true}));
}

// Serialises a state to the raw bytes of a save. A refusal becomes an exception, which main turns
// into a message and exit code 1. The bytes are copied out because the image is local and ends
// with this call.
Bytes imagem_de(const engine::rules::estado::Estado& e,
                const engine::formats::save::LayoutSave& l) {
  auto imagem = e.gravar_save(l);
  if (!imagem) throw std::runtime_error(imagem.error());
  return Bytes(imagem->bytes().begin(), imagem->bytes().end());
}

// Saves are written with the shipped layout, the same one the target loads, so these inputs
// already have the size it expects and go straight to the loading step.
void save(const Sementes& s) {
  namespace c = engine::core::carregar;
  auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  if (!layout) throw std::runtime_error(layout.error());
  s.por("save", "novo", imagem_de(engine::rules::estado::Estado::novo(), *layout));
  // The generation tables are built from the fixture's sine bytes, so no game installation is
  // needed to make the seeds.
  auto tabelas = engine::rules::geracao::tabelas_embutidas(fixture::bytes_senos());
  if (!tabelas) throw std::runtime_error(tabelas.error());
  const auto& simulacao = engine::rules::simulacao::ConfigSimulacao::padrao();
  // One new game for each type from 0 to 3. The second argument is 100 + tipo, so type 2 uses 102
  // and is stored as jogo_novo_2; being fixed, it does not change from one run to the next.
  for (const std::int16_t tipo :
       {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    auto e =
        c::novo_jogo_semente(tipo, static_cast<std::uint16_t>(100 + tipo), *tabelas, simulacao, {});
    if (!e) throw std::runtime_error(e.error());
    s.por("save", "jogo_novo_" + std::to_string(tipo), imagem_de(*e, *layout));
  }
  // A short input for the target's other path, where an image of the wrong size must first be
  // refused and is then padded with zeros to the layout's size.
  s.por("save", "curto", Bytes(100, 0));
}

// Each shipped file becomes two seeds: for `dados` it is preceded by its index in ARQUIVOS, for
// `json` it stands alone. The index is the selector, so a name inserted in the middle of the list
// shifts the meaning of the later ones. "idiomas/en.json", at index 10, starts with byte 0x0A.
void dados(const Sementes& s) {
  for (std::size_t i = 0; i < std::size(ARQUIVOS); ++i) {
    const std::string texto = fixture::dado_distribuido(ARQUIVOS[i]);
    // An empty text is taken as a missing file and stops the run, so a renamed data file cannot
    // silently leave a target without its seed.
    if (texto.empty()) throw std::runtime_error("missing data file " + std::string(ARQUIVOS[i]));
    std::string nome(ARQUIVOS[i]);
    // A slash in the name would create a further sub-folder; "idiomas/en.json" is stored as
    // idiomas_en.json.
    for (char& ch : nome)
      if (ch == '/') ch = '_';
    s.por("dados", nome, juntar({{static_cast<std::uint8_t>(i)}, de_texto(texto)}));
    s.por("json", nome, texto);
  }
  s.por("json", "aninhado",
        R"({"a": [1, -2.5e3, "\u00e9\ud83d\ude00", {"b": null, "c": [true, false]}]})");
}

void manifesto(const Sementes& s) {
  s.por("manifesto", "simples", R"({"nome": "a", "versao": "1.0"})");
  s.por("manifesto", "completo",
        R"({"nome": "b", "versao": "2", "dependencias": ["a"], "scripts": ["main.lua"]})");
  using namespace std::string_view_literals;
  // Three manifests in one input, separated by zero bytes. The sv suffix is needed: it takes the
  // length from the literal, while a plain C string would end at the first zero. Here b needs a
  // and c, and c needs a, so the only order that satisfies them is a, c, b, not the order written.
  s.por("manifesto", "tres_mods",
        "{\"nome\": \"a\", \"versao\": \"1\"}\0"
        "{\"nome\": \"b\", \"versao\": \"1\", \"dependencias\": [\"a\", \"c\"]}\0"
        "{\"nome\": \"c\", \"versao\": \"1\", \"dependencias\": [\"a\"]}"sv);
  // Two mods that each need the other, so no load order exists.
  s.por("manifesto", "circular",
        "{\"nome\": \"a\", \"versao\": \"1\", \"dependencias\": [\"b\"]}\0"
        "{\"nome\": \"b\", \"versao\": \"1\", \"dependencias\": [\"a\"]}"sv);
}

// Three notations go to the same target: a JSON object, a JSON list and a command line.
void launcher(const Sementes& s) {
  s.por("launcher", "vazio", "{}");
  s.por("launcher", "completo", R"({
  "jogo": "C:\\Kelvo \"x\"",
  "inicio": "save",
  "tipo": "completo",
  "save": "g.MYK",
  "resolucao": [
    800,
    600
  ],
  "escala": 0,
  "janela": null,
  "moldura": false,
  "perfil_driver": "vga",
  "velocidades": "original",
  "sem_foco": null,
  "som": false,
  "sintetizador": "fm",
  "soundfont": null,
  "mods": "exemplos/mods",
  "mods_desligados": [
    "a",
    "b c"
  ],
  "preferencias": true,
  "win_ini": null,
  "extras": [
    "--ticks",
    "100"
  ],
  "mostrar_launcher": false,
  "idioma": "pt"
}
)");
  s.por("launcher", "lista", R"(["G G", "novo_jogo", "completo", null, null, null, null, null])");
  // Quoted arguments with inner spaces, and a list of mods with blanks around a comma, so that
  // both splitting into arguments and splitting the list are covered.
  s.por(
      "launcher", "linha",
      R"(--jogo "/g g" --sem-som --novo-jogo --tipo completo --desligar-mods " a, b c" --ticks 1)");
  // Less regular spellings: a number with a plus sign, a size with a capital X and an argument
  // that is an empty pair of quotes.
  s.por("launcher", "linha_save", "--save x --escala +3 --janela 800X600 --idioma \"\" --moldura");
}

void referencias(const Sementes& s) {
  // The cases cover the kinds of reference, with numbers also written as hexadecimal text and the
  // executable's name in both letter cases. In the last one the reference sits inside a list
  // inside an object, so it is not recognised at the top and only the walk over the value reaches
  // it.
  const std::string_view casos[] = {
      R"({"banco": "SHARED", "tipo": 4, "id": 12, "indice": 1, "formato": "[{}]"})",
      R"({"banco": "SHARED", "tipo": "0x0", "id": 7, "objeto": 2})",
      R"({"exe": "DUDORUD.EXE", "segmento": 1, "offset": 0})",
      R"({"exe": "dudorud.exe", "segmento": "0x1", "offset": "0x1", "tamanho": 2})",
      R"({"exe": "DUDORUD.EXE", "segmento": 2, "offset": 16, "pecas_8x8": ["p", null, "q"]})",
      R"({"hlp": "MYRKOL.HLP", "campo": "titulo", "formato": "Ajuda: {}"})",
      R"({"janela": {"textos": [{"banco": "SHARED", "tipo": 4, "id": 12, "indice": 0}, 3]}})",
  };
  for (std::size_t i = 0; i < std::size(casos); ++i)
    s.por("referencias", "caso_" + std::to_string(i), casos[i]);
}

void menu(const Sementes& s) {
  s.por("menu", "exemplo_117", fixture::menu_de_117_bytes());
  s.por("menu", "instalacao", fixture::objeto_menu_do_jogo().dados);
  const auto malformados = fixture::menus_malformados();
  // The fixture's list of malformed menus is numbered from 0 in its own order, so a case added at
  // the end leaves the earlier file names unchanged.
  for (std::size_t i = 0; i < malformados.size(); ++i)
    s.por("menu", "malformado_" + std::to_string(i), malformados[i].bytes);
}

// Hand-made songs and effects: a file of two tracks with a tempo change, running status, a sysex
// and a one-byte message; an SMPTE file; a song header; two effects.
void midi(const Sementes& s) {
  // Tempo 500,000, program 5, note 60 on, off by velocity 0 a quarter later; then percussion, a
  // sysex, and channel pressure after a two-byte delta.
  const Bytes cabecalho{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
  // After the delta 0x60 (96 ticks, one quarter by the header's division) comes 60 with no status
  // byte in front: the 0x90 before it still applies, and velocity 0 makes it a note off.
  const Bytes trilha0{0,    0xFF, 0x51, 3,    0x07, 0xA1, 0x20, 0,    0xC0, 5, 0,
                      0x90, 60,   100,  0x60, 60,   0,    0,    0xFF, 0x2F, 0};
  // The delta 0x81 0x00 is 1 * 128 + 0 = 128 ticks. The 0xD9 event has a single data byte, so a
  // reader that takes two would lose its place in the track.
  const Bytes trilha1{0, 0x99, 36, 90, 0, 0xF0, 1, 0xF7, 0x81, 0x00, 0xD9, 20, 0, 0xFF, 0x2F, 0};
  // Writes only the low byte of the chunk's length, so a track made here must stay under 256
  // bytes. The first one has 21, giving 00 00 00 15.
  const auto chunk = [](const Bytes& dados) {
    Bytes b{'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(dados.size())};
    b.insert(b.end(), dados.begin(), dados.end());
    return b;
  };
  s.por("midi", "duas_trilhas", juntar({cabecalho, chunk(trilha0), chunk(trilha1)}));
  // A division with the top bit set counts time in frames: 0xE7 is -25, for 25 frames a second,
  // and 0x28 is 40 ticks a frame, so 1000 ticks a second.
  const Bytes smpte{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0xE7, 0x28};
  // The delta 0x87 0x68 is 7 * 128 + 104 = 1000 ticks, one second under this division. The track
  // ends without an end-of-track event.
  s.por("midi", "smpte",
        juntar({smpte, chunk({0, 0x91, 64, 80, 0x87, 0x68, 0xE1, 0, 0x40, 0, 0xB1, 7, 100})}));
  s.por("midi", "cabecalho",
        Bytes{0x27, 0x1A, 0, 0, 0, 0, 0xFF, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  s.por("efeito", "quatro_amostras",
        Bytes{0, 1, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0x11, 0x12});
  // Sixteen bytes, two fewer than the seed above, so the input stops with no data behind the
  // table.
  s.por("efeito", "so_tabela", Bytes(16, 3));
  // And the fixture's: the song with every feature, each malformed file, a synthetic effect.
  s.por("midi", "musica_completa",
        fixture::escrever_smf(fixture::musica_do_jogo(fixture::kMusicaCompleta)));
  for (const auto& m : fixture::smf_malformados()) {
    std::string nome = "malformado_" + m.nome;
    // The fixture's names may contain spaces; they become underscores in the file name.
    std::ranges::replace(nome, ' ', '_');
    s.por("midi", nome, m.bytes);
  }
  s.por("efeito", "do_jogo", fixture::efeito_do_jogo(7));
}

// The installation's card bodies, each with its texts and their style tables, and cards and texts
// that stress the layout.
void info(const Sementes& s) {
  // The card objects are fetched once and searched by the helpers below, which capture them by
  // reference.
  const auto objetos = fixture::objetos_das_cartas();
  const auto achar = [&](std::uint8_t tipo, std::int16_t id) {
    // The id is compared as unsigned 16-bit, the form the objects store, so a negative id such as
    // -1 matches 65535. When nothing matches the result is empty, and the seed then carries a part
    // of length zero instead of failing.
    for (const auto& o : objetos)
      if (o.tipo == tipo && o.id == static_cast<std::uint16_t>(id)) return o.dados;
    return Bytes{};
  };
  // Pairs a text with the style table of the same id. Placed after a card body, the whole input
  // is: body length, body, text length, text, styles.
  const auto texto = [&](std::int16_t id) {
    return dividido(achar(fixture::kTipoTexto, id), achar(fixture::kTipoEstilo, id));
  };
  for (const auto& [carta, t] : {std::pair{fixture::kCartaInicial, fixture::kTextoColonia},
                                 {fixture::kCartaInicial, fixture::kTextoLimpeza},
                                 {fixture::kCartaRainha, fixture::kTextoRainha},
                                 {fixture::kCartaVazia, fixture::kTextoPopup},
                                 {fixture::kCartaFiguraCortada, fixture::kTextoColonia},
                                 {fixture::kCartaTextoCortado, fixture::kTextoLimpeza}})
    s.por("info", "carta_" + std::to_string(carta) + "_texto_" + std::to_string(t),
          dividido(achar(fixture::kTipoCorpo, carta), texto(t)));
  // Lines that make no headway: a break before the first character of every line, and a bold
  // word that never fits.
  const fixture::PontoEscrito ponto[] = {{0, 0, 40, 40, -1}};
  const std::int16_t um[] = {1};
  const Bytes cartao = fixture::corpo_de_carta(
      {fixture::chunk_figura(5, 0, 0, ponto), fixture::chunk_texto(0, 0, 150, 280, um)});
  // Bold starts at offset 2, which is the first 'b' of "a-bbb...", so the style changes exactly
  // where the word too long for a line begins.
  const std::pair<std::uint32_t, bool> negrito[] = {{0, false}, {2, true}};
  s.por("info", "sem_avanco",
        dividido(cartao, dividido(de_texto("x (" + std::string(2000, 'a')), {})));
  s.por("info", "vaivem",
        dividido(cartao, dividido(de_texto("a-" + std::string(2000, 'b')),
                                  fixture::tabela_de_estilo(negrito))));
}

}  // namespace

// FM banks: the part's first byte 0 for an .op2 image, 1 for a JSON bank; then a few notes.
void fm(const Sementes& s) {
  // Puts the form byte and the bank together as the first part. The length counts the form byte
  // too: a bank of 10 bytes is announced as 11.
  const auto com_notas = [](std::uint8_t forma, const Bytes& banco) {
    Bytes parte{forma};
    parte.insert(parte.end(), banco.begin(), banco.end());
    const auto n = static_cast<std::uint32_t>(parte.size());
    Bytes r{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
    r.insert(r.end(), parte.begin(), parte.end());
    // Program 0, a note, the pedal, a bend, a drum, the note off.
    const Bytes notas{0xC0, 0,    0,  0x90, 60,   100, 0xB0, 64,   127, 0xE0, 0,
                      96,   0x99, 36, 90,   0x80, 60,  0,    0xB0, 64,  0};
    r.insert(r.end(), notas.begin(), notas.end());
    return r;
  };
  const std::vector<fixture::InstrumentoOp2> simples(175, fixture::instrumento_op2_simples());
  // One name per instrument: this count has to follow the 175 instruments above.
  const std::vector<std::string> nomes(175, "sine");
  s.por("fm", "op2", com_notas(0, fixture::escrever_op2(simples)));
  s.por("fm", "op2_com_nomes", com_notas(0, fixture::escrever_op2(simples, &nomes)));
  const std::string json = fixture::dado_distribuido("opl_banco.json");
  s.por("fm", "banco_distribuido", com_notas(1, Bytes(json.begin(), json.end())));
}

int main(int argc, char** argv) {
  // A wrong command line ends with 2, while a failure during writing ends with 1, so a caller can
  // tell them apart.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const Sementes s{argv[1]};
  try {
    // Only these sub-folders are removed, not the root, and a missing one is not an error. The
    // list is longer than the calls below because dados also fills `json` and midi also fills
    // `efeito`.
    for (const char* alvo :
         {"banco", "bitmap", "ne", "fonte", "janela", "hlp", "save", "dados", "json", "manifesto",
          "referencias", "launcher", "menu", "midi", "efeito", "fm", "info"})
      fs::remove_all(s.raiz / alvo);
    // The functions share nothing but the root folder and write to different sub-folders, so their
    // order is free. The first exception ends the run, leaving the seeds written up to then on
    // disk.
    banco(s);
    bitmap(s);
    ne(s);
    fonte(s);
    janela(s);
    hlp(s);
    save(s);
    dados(s);
    manifesto(s);
    referencias(s);
    launcher(s);
    menu(s);
    midi(s);
    fm(s);
    info(s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
