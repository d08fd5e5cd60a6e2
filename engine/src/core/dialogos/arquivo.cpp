/*
 * Keeps the state of the file dialog in step with its current folder and decides what a typed name
 * or a clicked row means. A folder change goes through `mudar_pasta`, which refills the file list
 * and the name field and finds the matching drive. `aceitar_nome` turns the field into a folder
 * change or a chosen path; `verificar_escolha` then lets that path through or puts a message box
 * in `aviso`, which `responder_aviso` closes. Paths are held in the dialog's own form and pass
 * through `plataforma->local` before the file system sees them.
 */
#include "core/dialogos/arquivo.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/utf8.hpp"
#include "core/dialogos/interno.hpp"
#include "core/partida/novo.hpp"
#include "formats/texto.hpp"
#include "idiomas/idiomas.hpp"
#include "util.hpp"

namespace engine::core::dialogos {

namespace fs = std::filesystem;
using namespace interno;

namespace {

// The pattern or a name as the field takes it: codes 32 to 126, at most the field's limit.
std::string filtrado(std::string_view texto, std::size_t limite) {
  // Bytes of a multi-byte UTF-8 character fall outside the range and are dropped one by one, so
  // the result is plain ASCII and one byte stays one character.
  std::string r;
  for (const char c : texto) {
    if (r.size() >= limite) break;
    if (c >= 32 && c <= 126) r.push_back(c);
  }
  return r;
}

char minuscula(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool igual_sem_caixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return minuscula(x) == minuscula(y);
         });
}

bool eh_pasta(const Plataforma& p, const fs::path& caminho) {
  std::error_code ec;
  return fs::is_directory(p.local(caminho), ec);
}

}  // namespace

// Makes "c:" into "c:\", the drive's root; the callers fall back on it when the platform gives no
// absolute path for a bare drive.
fs::path caminho_com_barra(std::string_view texto) {
  std::string t(texto);
  t += '\\';
  return caminho_de_texto(t);
}

std::uint64_t linhas_visiveis(std::int16_t altura, std::int16_t altura_item) {
  // A row height below 1 is refused when the file loads; a hand-made one counts as 1 here.
  const std::int64_t h = altura_item < 1 ? 1 : altura_item;
  // A list 82 high with rows of 16 shows 80 / 16 = 5; a list too low for one row still counts as
  // 1, so scrolling has a row to work with.
  const std::int64_t n = s16(std::int64_t{altura} - 2) / h;
  return static_cast<std::uint64_t>(std::max<std::int64_t>(n, 1));
}

std::optional<char32_t> letra_mnemonica(std::string_view texto) {
  return formats::texto::letra_mnemonica(texto);
}

DialogoArquivo DialogoArquivo::abrir(fs::path pasta, std::uint8_t modo, ConfigDialogos config,
                                     const Plataforma& plataforma) {
  return novo(std::move(pasta), modo, plataforma.unidades(), std::move(config), plataforma);
}

DialogoArquivo DialogoArquivo::novo(fs::path pasta, std::uint8_t modo,
                                    std::vector<Unidade> unidades, ConfigDialogos config,
                                    const Plataforma& plataforma) {
  DialogoArquivo d;
  d.config = std::move(config);
  // Only the address is kept: the platform object must outlive the dialog.
  d.plataforma = &plataforma;
  d.lista_unidades = std::move(unidades);
  d.modo = modo;
  // Has to be set before `mudar_pasta`, which cuts the pattern to this limit.
  d.campo_nome.limite = std::max<std::uint64_t>(d.config.arquivo.controles.limite_nome, 1);
  const std::string padrao = d.config.arquivo.campo_inicial;
  d.mudar_pasta(std::move(pasta), padrao);
  return d;
}

// Enters a folder without checking that it exists; `aceitar_nome` and `selecionar_unidade` test
// that first. The folder selection is left alone, so callers on an open dialog set or clear
// `selecao_pasta` afterwards.
void DialogoArquivo::mudar_pasta(fs::path pasta, std::string_view padrao) {
  pasta_atual = std::move(pasta);
  arquivos = listar_nomes_save(plataforma->local(pasta_atual));
  campo_nome.conteudo = filtrado(padrao, std::max<std::size_t>(campo_nome.limite, 1));
  // Caret at the end and anchor at 0 select the whole pattern, so the first typed character
  // replaces it.
  campo_nome.cursor = campo_nome.conteudo.size();
  campo_nome.ancora = 0;
  selecao_arquivo.reset();
  topo_arquivos = 0;
  topo_pastas = 0;

  // A relative path has no drive in it, so the drive is looked up on the absolute one; if that
  // cannot be had, the path is used as it is.
  fs::path absoluto = pasta_atual;
  if (!pasta_atual.empty())
    if (auto a = plataforma->absoluto(pasta_atual)) absoluto = std::move(*a);
  const auto pecas = plataforma->componentes(absoluto);
  // A path without a drive leaves `unidade_atual` unchanged.
  if (pecas.empty() || pecas.front().tipo != Componente::Tipo::prefixo ||
      pecas.front().texto.empty())
    return;
  const char letra = minuscula(pecas.front().texto.front());
  for (std::size_t i = 0; i < lista_unidades.size(); ++i) {
    if (lista_unidades[i].letra == letra) {
      unidade_atual = i;
      return;
    }
  }
  // A drive missing from the list is added as a fixed one. Sorting moves the entries, so the index
  // must be searched again: adding c to a, d puts it at 1, not at the end.
  lista_unidades.push_back({letra, true});
  std::ranges::sort(lista_unidades, [](const Unidade& a, const Unidade& b) {
    return std::pair(a.letra, a.fixa) < std::pair(b.letra, b.fixa);
  });
  for (std::size_t i = 0; i < lista_unidades.size(); ++i) {
    if (lista_unidades[i].letra == letra) {
      unidade_atual = i;
      break;
    }
  }
}

// Rows from the outermost level down to the current folder, marked `aberta`, then its subfolders
// one level deeper. For a drive, its root and the folder "jogos" that is "c:\" at level 0, "jogos"
// at 1 and the subfolders at 2.
std::vector<EntradaPasta> DialogoArquivo::lista_pastas() const {
  std::vector<EntradaPasta> linhas;
  for (const Componente& c : plataforma->componentes(pasta_atual)) {
    // Counted from the rows, not the components, so a root merged into its drive's row adds no
    // level.
    const std::uint64_t nivel = linhas.size();
    switch (c.tipo) {
      case Componente::Tipo::prefixo:
        linhas.push_back({util::minusculas(c.texto + "\\"), c.acumulado, nivel, true});
        break;
      case Componente::Tipo::raiz:
        // The root belongs to the drive's row when there is one.
        if (!linhas.empty())
          linhas.back().destino = c.acumulado;
        else
          linhas.push_back({util::minusculas(c.texto), c.acumulado, nivel, true});
        break;
      case Componente::Tipo::nome:
        linhas.push_back({util::minusculas(c.texto), c.acumulado, nivel, true});
        break;
    }
  }
  const std::uint64_t nivel = linhas.size();
  std::vector<EntradaPasta> sub;
  std::error_code ec;
  fs::directory_iterator it(plataforma->local(pasta_atual), ec);
  // A folder that cannot be read still shows the levels above it, and an error midway keeps the
  // subfolders found so far.
  if (!ec) {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      // A separate error code, so that one entry whose type cannot be read is skipped without
      // ending the listing.
      std::error_code ec_tipo;
      // Links are followed.
      if (!it->is_directory(ec_tipo) || ec_tipo) continue;
      const fs::path nome = it->path().filename();
      sub.push_back({util::nome_de_arquivo_minusculo(nome), plataforma->juntar(pasta_atual, nome),
                     nivel, false});
    }
  }
  // The file system gives no fixed order, and rows are rebuilt and addressed by index, so the
  // order must be repeatable; the destination settles names that differ only in case.
  std::ranges::sort(sub, [](const EntradaPasta& a, const EntradaPasta& b) {
    if (a.nome != b.nome) return a.nome < b.nome;
    return a.destino < b.destino;
  });
  linhas.insert(linhas.end(), std::make_move_iterator(sub.begin()),
                std::make_move_iterator(sub.end()));
  return linhas;
}

// Enters the folder of a row, open level or subfolder alike, and then selects the row of the
// folder entered. An index past the list does nothing.
void DialogoArquivo::abrir_pasta(std::size_t indice, std::string_view padrao) {
  auto linhas = lista_pastas();
  if (indice >= linhas.size()) return;
  mudar_pasta(std::move(linhas[indice].destino), padrao);
  // Drops the selection `mudar_pasta` made over the pattern; the caret stays at its end.
  campo_nome.ancora = campo_nome.cursor;
  selecao_pasta.reset();
  const auto novas = lista_pastas();
  // Open rows come first in the list, so the last open one is the current folder itself.
  for (std::size_t i = novas.size(); i-- > 0;) {
    if (novas[i].aberta) {
      selecao_pasta = i;
      break;
    }
  }
}

// Tries the name as a folder first and as a saved game second. Nothing is said to the user here: a
// name that leads nowhere simply gives no answer, and the path returned is not yet checked for
// existence.
RespostaArquivo DialogoArquivo::aceitar_nome(std::string_view padrao) {
  const std::string nome = campo_nome.conteudo;
  const std::string_view t = utf8::aparar(nome);
  const auto curinga = [](std::string_view s) { return s.find_first_of("*?") != s.npos; };
  if (!t.empty() && !curinga(t)) {
    fs::path candidato;
    // A bare drive such as "c:" stands on its own and must not be joined to the current folder.
    if (t.size() == 2 && t[1] == ':') {
      auto a = plataforma->absoluto(caminho_de_texto(t));
      candidato = a ? std::move(*a) : caminho_com_barra(t);
    } else {
      candidato = plataforma->juntar(pasta_atual, caminho_de_texto(t));
    }
    if (eh_pasta(*plataforma, candidato)) {
      auto a = plataforma->absoluto(candidato);
      mudar_pasta(a ? std::move(*a) : std::move(candidato), padrao);
      selecao_pasta.reset();
      foco = 0;
      return RespostaArquivo::nada();
    }
  }
  // A pattern names no file, so confirming the untouched field leaves the dialog as it is.
  if (curinga(nome)) return RespostaArquivo::nada();
  const auto caminho = carregar::nome_com_extensao_save({}, nome);
  if (!caminho) return RespostaArquivo::nada();
  return RespostaArquivo::escolhido(plataforma->juntar(pasta_atual, *caminho));
}

// Choosing the drive already current does nothing, which keeps the folder open on it.
void DialogoArquivo::selecionar_unidade(std::size_t indice, std::string_view padrao) {
  if (indice >= lista_unidades.size() || indice == unidade_atual) return;
  // The braces build two characters, such as "c:"; with parentheses the letter would be taken as a
  // count, 99 colons for "c".
  const std::string letra{lista_unidades[indice].letra, ':'};
  auto a = plataforma->absoluto(caminho_de_texto(letra));
  fs::path alvo = a ? std::move(*a) : caminho_com_barra(letra);
  // A drive without a medium, or not ready, leaves everything as it was.
  if (!eh_pasta(*plataforma, alvo)) return;
  mudar_pasta(std::move(alvo), padrao);
  selecao_pasta.reset();
}

namespace {

// Moves `topo` so that row `indice` shows in a list of `linhas` rows.
void mostrar_linha(std::uint64_t& topo, std::size_t indice, std::uint64_t linhas) {
  // Scrolls as little as possible: a row above becomes the first one shown, a row below the last.
  // With 5 rows and top 0, row 7 gives top 3, showing 3 to 7.
  if (indice < topo)
    topo = indice;
  else if (indice - topo >= linhas)
    topo = indice - linhas + 1;
}

}  // namespace

void DialogoArquivo::selecionar_arquivo(std::size_t indice, std::int16_t altura_lista,
                                        std::int16_t altura_item) {
  if (indice >= arquivos.size()) return;
  selecao_arquivo = indice;
  // The field gets the filtered name, which can differ from the real one if that holds other
  // characters or is longer than the limit.
  campo_nome.conteudo =
      filtrado(arquivos[indice].nome, std::max<std::size_t>(campo_nome.limite, 1));
  campo_nome.cursor = campo_nome.ancora = campo_nome.conteudo.size();
  mostrar_linha(topo_arquivos, indice, linhas_visiveis(altura_lista, altura_item));
}

void DialogoArquivo::selecionar_pasta(std::size_t indice, std::int16_t altura_lista,
                                      std::int16_t altura_item) {
  // Marks the row without entering it; `abrir_pasta` does that. The index is not compared with the
  // list here, so it must come from a current row.
  selecao_pasta = indice;
  mostrar_linha(topo_pastas, indice, linhas_visiveis(altura_lista, altura_item));
}

// ---------------------------------------------------------------------------------------------
// The checks before a path is answered

void DialogoArquivo::selecionar_tudo() {
  campo_nome.ancora = 0;
  campo_nome.cursor = campo_nome.conteudo.size();
}

// Puts up a note with one button or, given a path to replace, a question with two. The path waits
// in `aviso` until `responder_aviso` takes it.
void DialogoArquivo::mostrar_aviso(std::string texto, std::optional<fs::path> substituir) {
  const ConfigCaixaMensagem& c = config.caixa_mensagem;
  CaixaMensagem caixa{
      .titulo = modo == kModoSalvar ? config.arquivo.titulo_salvar : config.arquivo.titulo_abrir,
      .linhas = {std::move(texto)},
      .botoes = {c.ok},
      .padrao = 0,
      .estilo = 1,
      .tipo_icone = IconeCaixa::Informacao};
  if (substituir) {
    // "No" is the default: replacing is never one key away.
    caixa.botoes = {c.sim, c.nao};
    caixa.padrao = 1;
    caixa.estilo = 0;
    caixa.tipo_icone = IconeCaixa::Pergunta;
  }
  // An open drop-down or a running drag ends here, so neither goes on beneath the box.
  lista_aberta = kNenhumaLista;
  arrasto = kSemArrasto;
  aviso = AvisoArquivo{std::move(caixa), std::move(substituir)};
}

RespostaArquivo DialogoArquivo::responder_aviso(std::optional<std::uint64_t> botao) {
  // Without a button the box stays open.
  if (!botao || !aviso) return RespostaArquivo::nada();
  // Taken out before the reset destroys it.
  std::optional<fs::path> alvo = std::move(aviso->substituir);
  aviso.reset();
  // Button 0 means "yes" only when a path is waiting; in a plain note it is the OK button and
  // falls through to the name field.
  if (alvo && *botao == 0) return RespostaArquivo::escolhido(std::move(*alvo));
  // Back to the name, selected, to be corrected or confirmed again.
  foco = 0;
  selecionar_tudo();
  return RespostaArquivo::nada();
}

// Lets other answers pass unchanged. For saving, the tests run from the outside in: the folder
// exists, it can be written, the target is a file, the file can be written, and last the question
// about replacing. The first that fails shows its box and gives no answer.
RespostaArquivo DialogoArquivo::verificar_escolha(RespostaArquivo resposta) {
  if (resposta.tipo != RespostaArquivo::Tipo::Escolhido) return resposta;
  const fs::path& caminho = resposta.caminho;
  const auto pecas = plataforma->componentes(caminho);
  const std::string nome = pecas.empty() ? texto_de_caminho(caminho) : pecas.back().texto;
  const auto idioma = idiomas::atual();
  std::error_code ec;
  const fs::path local = plataforma->local(caminho);

  if (modo != kModoSalvar) {
    if (fs::is_regular_file(local, ec)) return resposta;
    // A name typed in another letter case than the one listed save it matches.
    const std::string texto = texto_de_caminho(caminho);
    std::optional<fs::path> unico;
    // Only a single match is taken. With "Um" and "UM" listed, typing "um" finds two, and the user
    // is told that the file was not found rather than given one at random.
    std::size_t achados = 0;
    for (const ArquivoSave& a : arquivos) {
      fs::path p = plataforma->juntar(pasta_atual, caminho_de_texto(a.nome));
      if (!igual_sem_caixa(texto_de_caminho(p), texto)) continue;
      ++achados;
      unico = std::move(p);
    }
    if (achados == 1) return RespostaArquivo::escolhido(std::move(*unico));
    mostrar_aviso(idioma->traduzir_com("dialogo.arquivo_nao_encontrado", {{"nome", nome}}), {});
    return RespostaArquivo::nada();
  }

  // The component before the last carries the path up to the folder; a lone name is looked for in
  // the working folder, ".".
  const fs::path pasta = pecas.size() >= 2 ? pecas[pecas.size() - 2].acumulado : fs::path(".");
  // The message shows the absolute folder, as "." would tell the user nothing.
  const auto texto_pasta = [&] {
    const auto a = plataforma->absoluto(pasta);
    return texto_de_caminho(a ? *a : pasta);
  };
  if (!eh_pasta(*plataforma, pasta)) {
    mostrar_aviso(idioma->traduzir_com("dialogo.pasta_nao_encontrada", {{"pasta", texto_pasta()}}),
                  {});
    return RespostaArquivo::nada();
  }
  if (!plataforma->gravavel(pasta)) {
    mostrar_aviso(idioma->traduzir_com("dialogo.pasta_somente_leitura", {{"pasta", texto_pasta()}}),
                  {});
    return RespostaArquivo::nada();
  }
  const fs::file_status estado = fs::status(local, ec);
  if (ec || !fs::exists(estado)) return resposta;
  if (!fs::is_regular_file(estado)) {
    mostrar_aviso(idioma->traduzir_com("dialogo.nao_e_arquivo", {{"nome", nome}}), {});
    return RespostaArquivo::nada();
  }
  // One write bit of the three is enough: 0644 goes on to the question, 0444 is refused.
  constexpr auto escrita =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Saving renames a new file over the old one, which no permission bit would stop.
  if ((estado.permissions() & escrita) == fs::perms::none) {
    mostrar_aviso(idioma->traduzir_com("dialogo.arquivo_somente_leitura", {{"nome", nome}}), {});
    return RespostaArquivo::nada();
  }
  // The path is held by the box and answered only once "yes" is chosen.
  mostrar_aviso(idioma->traduzir_com("dialogo.substituir", {{"nome", nome}}), caminho);
  return RespostaArquivo::nada();
}

}  // namespace engine::core::dialogos
