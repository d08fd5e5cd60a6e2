/*
 * Turns keys, typed text, mouse events and dropped files into changes of EstadoLauncher or into
 * actions. Without a focused field, keys act on the window; with one, they edit its text, and each
 * edit is passed to aplicar_campo at once. Mouse events are matched against controls that
 * montar_widgets rebuilds from the current state. A button acts on release, with botao_pressionado
 * carrying it over from the press. The caret counts characters, not bytes, so byte_do_caractere
 * converts it before the string is changed.
 */
#include "launcher/entrada.hpp"

#include <algorithm>
#include <system_error>

#include "base/utf8.hpp"
#include "launcher/linha.hpp"
#include "launcher/widgets.hpp"

namespace programa::launcher {

namespace {

using Tipo = AcaoLauncher::Tipo;

// Codes 0 to 31 and 127 to 159. Line breaks and tabs are among them, so typed text stays on one
// line.
bool eh_controle(char32_t c) {
  return c < 32 || (c >= 127 && c <= 159);
}

// The caret of a field under a point of the field's control.
void cursor_no_ponto(EstadoLauncher& e, const ControleLauncher& controle, const Campo& campo,
                     std::int32_t x, std::int32_t y) {
  CampoLauncher& f = e.campo(campo.campo);
  // The margin of 3, the cell width of 8 and the row step of 11 below match desenhar_campo and
  // must change with it. A click 30 pixels in gives 27 / 8 = column 3; one left of the margin
  // gives column 0.
  const std::int64_t dx = std::int64_t{x} - controle.x - 3;
  const std::uint64_t coluna = dx > 0 ? static_cast<std::uint64_t>(dx / 8) : 0;
  std::uint64_t cursor = 0;
  if (campo.linhas == 1) {
    cursor = f.primeiro_visivel + coluna;
  } else {
    const std::int64_t dy = std::int64_t{y} - controle.y - 3;
    const std::uint64_t linha = dy > 0 ? static_cast<std::uint64_t>(dy / 11) : 0;
    const std::uint64_t por_linha = LARGURA_DA_PAGINA[indice(IdCampo::linha)];
    // The column stops at the last one of the row; without that, a click in the right margin would
    // put the caret on the next row.
    cursor = (f.primeiro_visivel + linha) * por_linha + std::min(coluna, por_linha - 1);
  }
  f.cursor = std::min(cursor, caracteres(f.texto));
}

}  // namespace

ResultadoAcao tecla(EstadoLauncher& e, TeclaLauncher t) {
  if (!e.foco) {
    switch (t) {
      case TeclaLauncher::Confirmar:
        return executar_acao(e, AcaoLauncher::de(Tipo::Jogar));
      case TeclaLauncher::Cancelar:
        return executar_acao(e, AcaoLauncher::de(Tipo::Sair));
      case TeclaLauncher::Tabulacao:
        e.foco = IdCampo::jogo;
        break;
      default:
        break;
    }
    return ResultadoAcao::continuar();
  }
  const IdCampo f = *e.foco;
  CampoLauncher& campo = e.campo(f);
  const std::uint64_t n = caracteres(campo.texto);
  const std::uint64_t pagina = LARGURA_DA_PAGINA[indice(f)];
  // The cases below count on a caret between 0 and n, which the text may have outgrown or fallen
  // short of since the last key.
  campo.cursor = std::min(campo.cursor, n);
  switch (t) {
    case TeclaLauncher::Esquerda:
      if (campo.cursor > 0) --campo.cursor;
      break;
    case TeclaLauncher::Direita:
      campo.cursor = std::min(campo.cursor + 1, n);
      break;
    case TeclaLauncher::Acima:
      // Compared before subtracting, as the unsigned value would wrap: with a page of 70, a caret
      // at 5 goes to 0.
      campo.cursor = campo.cursor < pagina ? 0 : campo.cursor - pagina;
      break;
    case TeclaLauncher::Abaixo:
      campo.cursor = std::min(campo.cursor + pagina, n);
      break;
    case TeclaLauncher::Comeco:
      campo.cursor = 0;
      break;
    case TeclaLauncher::Final:
      campo.cursor = n;
      break;
    case TeclaLauncher::Retroceder:
      if (campo.cursor > 0) {
        // A character can take several bytes. With "café" and the caret at 4, a = 3 and b = 5, so
        // both bytes of the last letter go.
        const auto a = byte_do_caractere(campo.texto, campo.cursor - 1);
        const auto b = byte_do_caractere(campo.texto, campo.cursor);
        campo.texto.erase(a, b - a);
        --campo.cursor;
        aplicar_campo(e, f);
      }
      break;
    case TeclaLauncher::Apagar:
      if (campo.cursor < n) {
        const auto a = byte_do_caractere(campo.texto, campo.cursor);
        const auto b = byte_do_caractere(campo.texto, campo.cursor + 1);
        campo.texto.erase(a, b - a);
        aplicar_campo(e, f);
      }
      break;
    case TeclaLauncher::Confirmar:
    case TeclaLauncher::Cancelar:
      terminar_edicao(e);
      break;
    case TeclaLauncher::Tabulacao:
      // Focus moves on only if the edit could be ended. f was read before that call, so the next
      // field does not depend on what it does to e.foco. From the last field, (6 + 1) % 7 = 0
      // leads back to the first.
      if (terminar_edicao(e)) e.foco = static_cast<IdCampo>((indice(f) + 1) % NUMERO_DE_CAMPOS);
      break;
  }
  return ResultadoAcao::continuar();
}

void inserir_texto(EstadoLauncher& e, std::string_view texto) {
  if (!e.foco) return;
  std::string limpo;
  std::uint64_t n = 0;
  std::size_t pos = 0;
  while (pos < texto.size()) {
    const std::size_t inicio = pos;
    const char32_t c = engine::utf8::proximo(texto, pos);
    if (eh_controle(c)) continue;
    limpo.append(texto.substr(inicio, pos - inicio));
    // Counts the characters kept, since the caret moves by characters; the byte length of limpo
    // would carry it too far after an accented letter.
    ++n;
  }
  CampoLauncher& campo = e.campo(*e.foco);
  campo.cursor = std::min(campo.cursor, caracteres(campo.texto));
  campo.texto.insert(byte_do_caractere(campo.texto, campo.cursor), limpo);
  campo.cursor += n;
  aplicar_campo(e, *e.foco);
}

std::string texto_para_copiar(const EstadoLauncher& e) {
  return e.campo(e.foco.value_or(IdCampo::linha)).texto;
}

// Breaks become spaces so that words on separate lines stay apart; inserir_texto would drop the
// breaks and join the words. A "\r\n" pair leaves two spaces.
std::string limpar_colagem(std::string_view texto) {
  std::string r(texto);
  std::replace(r.begin(), r.end(), '\r', ' ');
  std::replace(r.begin(), r.end(), '\n', ' ');
  return r;
}

ResultadoAcao pressionar_mouse(EstadoLauncher& e, std::int32_t x, std::int32_t y) {
  const auto controles = montar_widgets(e);
  // Searched from the back because later controls are drawn over earlier ones, so the topmost one
  // gets the click.
  const auto it = std::find_if(controles.rbegin(), controles.rend(),
                               [&](const ControleLauncher& c) { return c.contem(x, y); });
  if (it == controles.rend()) {
    terminar_edicao(e);
    return ResultadoAcao::continuar();
  }
  const ControleLauncher& controle = *it;
  if (const auto* b = std::get_if<Botao>(&controle.tipo)) {
    e.botao_pressionado = b->acao;
    return ResultadoAcao::continuar();
  }
  if (const auto* o = std::get_if<Opcao>(&controle.tipo)) return executar_acao(e, o->acao);
  if (const auto* c = std::get_if<Caixa>(&controle.tipo)) return executar_acao(e, c->acao);
  if (const auto* i = std::get_if<EscolhaIdioma>(&controle.tipo)) return executar_acao(e, i->acao);
  if (const auto* campo = std::get_if<Campo>(&controle.tipo)) {
    auto r = executar_acao(e, AcaoLauncher::de_campo(Tipo::Focar, campo->campo));
    // The action may leave the focus elsewhere, so the caret is placed only once this field really
    // has it.
    if (e.foco == campo->campo) cursor_no_ponto(e, controle, *campo, x, y);
    return r;
  }
  terminar_edicao(e);
  return ResultadoAcao::continuar();
}

ResultadoAcao soltar_mouse(EstadoLauncher& e, std::int32_t x, std::int32_t y) {
  // Cleared first, so the button is no longer held wherever the pointer is released.
  const auto pressionado = std::exchange(e.botao_pressionado, std::nullopt);
  if (!pressionado) return ResultadoAcao::continuar();
  for (const auto& c : montar_widgets(e)) {
    const auto* b = std::get_if<Botao>(&c.tipo);
    // The list is new, so the button is recognised by its action. Releasing outside it cancels the
    // click.
    if (b && b->acao == *pressionado && c.contem(x, y)) return executar_acao(e, b->acao);
  }
  return ResultadoAcao::continuar();
}

void soltar_arquivo(EstadoLauncher& e, std::string_view texto) {
  if (!terminar_edicao(e)) return;
  const fs::path caminho{std::string(texto)};
  std::error_code ec;
  std::optional<IdCampo> alvo;
  if (fs::is_directory(caminho, ec)) {
    // A folder goes to mods only if it is not a valid game folder and listar_mods finds something
    // in it; any other folder is taken as the game's.
    if (partes_da_pasta(caminho).valida || listar_mods(caminho).empty())
      alvo = IdCampo::jogo;
    else
      alvo = IdCampo::mods;
  } else {
    const std::string nome = caminho.filename().string();
    const auto ponto = nome.rfind('.');
    // A name such as ".ini" counts as having no extension. Lower-casing lets "A.SF2" match "sf2".
    if (ponto != std::string::npos && ponto > 0) {
      const std::string extensao = minusculas(nome.substr(ponto + 1));
      if (extensao == "myk") alvo = IdCampo::save;
      if (extensao == "sf2") alvo = IdCampo::soundfont;
      if (extensao == "ini") alvo = IdCampo::win_ini;
    }
  }
  if (!alvo) {
    e.status = {e.lingua().traduzir_com("launcher.erro.arrastado", {{"arquivo", texto}}), COR_ERRO};
    return;
  }
  definir_campo(e, *alvo, caminho);
}

}  // namespace programa::launcher
