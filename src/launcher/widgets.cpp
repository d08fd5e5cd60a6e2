/*
 * Turns the launcher's state into a list of placed controls, and turns the action of a control
 * back into changes of that state. montar_widgets only reads the state; the actions it attaches
 * carry a type and often a number, which executar_acao reads as an index into the same tables and
 * lists, so both must change together. executar_acao ends a pending edit first, then changes the
 * settings, refills the fields and updates the state. Typed text reaches the settings through
 * aplicar_campo and a chosen path through definir_campo, while jogar checks the settings and
 * returns the game's argument words.
 */
#include "launcher/widgets.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "launcher/linha.hpp"
#include "opcoes/opcoes.hpp"

namespace programa::launcher {

namespace {

using Tipo = AcaoLauncher::Tipo;

constexpr Rgb PRETO{0, 0, 0};
constexpr Rgb CINZA{128, 128, 128};

// Eight pixels per character, not per byte: "ação" is 6 bytes in UTF-8 but 4 characters, so 32
// pixels.
std::int32_t largura_texto(std::string_view texto) {
  return static_cast<std::int32_t>(8 * caracteres(texto));
}

// Builds the list; rows of options place each one after the previous.
class Montagem {
 public:
  // Keeps only a reference, so the state must outlive the builder.
  explicit Montagem(const EstadoLauncher& e) : e_(e) {}

  std::string t(std::string_view chave) const { return e_.lingua().traduzir(chave); }

  const ControleLauncher& rotulo(std::int32_t x, std::int32_t y, std::string texto,
                                 Rgb cor = PRETO) {
    const auto w = largura_texto(texto);
    return poe({Rotulo{cor, false, std::move(texto)}, x, y, w, 8});
  }
  void secao(std::int32_t y, std::string texto) { poe({Secao{std::move(texto)}, 12, y, 616, 8}); }
  void campo(IdCampo c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
             std::uint8_t linhas = 1) {
    poe({Campo{c, linhas}, x, y, w, h});
  }
  void procurar(IdCampo c, std::int32_t y) {
    poe({Botao{false, AcaoLauncher::de_campo(Tipo::Procurar, c), t("launcher.botao.procurar")}, 524,
         y, 104, 18});
  }
  // A check box given at y sits one pixel higher.
  const ControleLauncher& caixa(std::int32_t x, std::int32_t y, bool marcada, AcaoLauncher acao,
                                std::string texto) {
    const auto w = largura_texto(texto) + 14;
    return poe({Caixa{marcada, true, acao, std::move(texto)}, x, y - 1, w, 10});
  }
  // One option of a row: placed at x, which then moves past it.
  void opcao(std::int32_t& x, std::int32_t y, bool marcada, bool ativa, AcaoLauncher acao,
             std::string texto) {
    // Two characters, as in "1x", take 2 * 8 + 14 = 30 pixels; placed at 116, the option moves x
    // on to 156.
    const auto w = largura_texto(texto) + 14;
    poe({Opcao{marcada, ativa, acao, std::move(texto)}, x, y, w, 10});
    x += w + 10;
  }

  std::vector<ControleLauncher> controles;

 private:
  // The returned reference points into the vector and is good only until the next control is
  // added, which may move them all. Callers that need a control later keep a copy.
  const ControleLauncher& poe(ControleLauncher c) {
    controles.push_back(std::move(c));
    return controles.back();
  }
  const EstadoLauncher& e_;
};

std::int32_t fim(const ControleLauncher& c) {
  return c.x + c.largura;
}

std::string aparado(const CampoLauncher& campo) {
  return std::string(engine::utf8::aparar(campo.texto));
}

// A blank field removes its setting instead of storing an empty string.
std::optional<std::string> ou_ausente(std::string texto) {
  if (texto.empty()) return std::nullopt;
  return texto;
}

void status(EstadoLauncher& e, std::string texto, Rgb cor) {
  e.status = {std::move(texto), cor};
}

// The colour comes from the stored check of the folder, so a new folder has to be applied before
// this is called.
void status_da_pasta(EstadoLauncher& e) {
  status(e, validar_pasta(e, e.lingua()), e.verificacao.valida ? COR_SUCESSO : COR_ERRO);
}

}  // namespace

// Keeps the end of the text, the telling part of a path, and never returns more than n characters.
// With n = 10, the 13 characters of "/home/ana/jog" become "..." and the last 7, "ana/jog". For n
// of 3 or less only dots are left.
std::string encurtar(std::string_view texto, std::size_t n) {
  const auto total = caracteres(texto);
  if (total <= n) return std::string(texto);
  if (n <= 3) return std::string(n, '.');
  return "..." + std::string(texto.substr(byte_do_caractere(texto, total - (n - 3))));
}

// A profile without a text in the current language shows its bare name.
std::string nome_do_perfil(const engine::idiomas::Idioma& idioma, std::string_view nome) {
  const std::string chave = fmt::format("launcher.perfil.{}", nome);
  if (idioma.tem_texto(chave)) return idioma.traduzir(chave);
  return std::string(nome);
}

std::vector<ControleLauncher> montar_widgets(const EstadoLauncher& e) {
  const auto& c = e.config;
  const auto& idioma = e.lingua();
  Montagem m(e);

  // 1: the languages on the title bar, their row ending at 628.
  std::int32_t com_nomes = 0;
  for (const auto& [codigo, nome] : e.idiomas) com_nomes += largura_texto(nome) + 24;
  // When the full names need more than 400 pixels, every language is shown by its code, never a
  // mix of both.
  const bool por_codigo = com_nomes > 400;
  std::int32_t soma = 0;
  for (const auto& [codigo, nome] : e.idiomas)
    soma += largura_texto(por_codigo ? codigo : nome) + 24;
  // The sum counts a 10 pixel gap after the last entry too, hence 638 for a row ending at 628.
  // "English" (80) and "Português" (96) start at 638 - 176 = 462; the second sits at 542, is 86
  // wide and ends at 628.
  std::int32_t x = 638 - soma;
  for (std::size_t i = 0; i < e.idiomas.size(); ++i) {
    const auto& [codigo, nome] = e.idiomas[i];
    std::string texto = por_codigo ? codigo : nome;
    const auto w = largura_texto(texto) + 14;
    m.controles.push_back(
        {EscolhaIdioma{codigo == idioma.codigo(),
                       AcaoLauncher::de(Tipo::TrocarIdioma, static_cast<std::uint32_t>(i)),
                       std::move(texto)},
         x, 16, w, 10});
    x += w + 10;
  }

  // 2-5: the game folder.
  m.secao(36, m.t("launcher.secao.jogo"));
  m.campo(IdCampo::jogo, 12, 50, 504, 14);
  m.procurar(IdCampo::jogo, 48);
  // 77 characters from x = 12 end at 12 + 616 = 628, the right margin.
  m.rotulo(12, 70, encurtar(validar_pasta(e, idioma), 77),
           e.verificacao.valida ? COR_SUCESSO : COR_ERRO);

  // 6-12: the start.
  m.secao(86, m.t("launcher.secao.inicio"));
  x = 12;
  // The order must follow the numeric values of InicioLauncher: the position is compared with the
  // enum here and cast back to it in executar_acao.
  constexpr std::array<std::string_view, 3> inicios{
      "launcher.inicio.abertura", "launcher.inicio.novo_jogo", "launcher.inicio.save"};
  for (std::uint32_t v = 0; v < inicios.size(); ++v) {
    m.opcao(x, 100, static_cast<std::uint32_t>(c.inicio) == v, true,
            AcaoLauncher::de(Tipo::Inicio, v), m.t(inicios[v]));
  }
  m.rotulo(28, 117, m.t("launcher.rotulo.tipo"));
  x = 116;
  for (std::uint32_t i = 0; i < TIPOS.size(); ++i) {
    m.opcao(x, 116, c.tipo == TIPOS[i], c.inicio == InicioLauncher::novo_jogo,
            AcaoLauncher::de(Tipo::Tipo, i), m.t(fmt::format("launcher.tipo.{}", TIPOS[i])));
  }
  // Only the label turns grey. The field is placed whatever the start, and entering a path in it
  // selects the start from a save.
  m.rotulo(28, 133, m.t("launcher.rotulo.arquivo"),
           c.inicio == InicioLauncher::save ? PRETO : CINZA);
  m.campo(IdCampo::save, 116, 130, 400, 14);
  m.procurar(IdCampo::save, 128);

  // 13-22: video.
  m.secao(152, m.t("launcher.secao.video"));
  m.rotulo(12, 167, m.t("launcher.rotulo.resolucao"));
  x = 116;
  // The default option's action has no number; executar_acao takes that absence as "clear the
  // setting".
  m.opcao(x, 166, !c.resolucao, true, AcaoLauncher::de(Tipo::Resolucao),
          m.t("launcher.opcao.padrao"));
  for (std::uint32_t i = 0; i < RESOLUCOES.size(); ++i) {
    m.opcao(x, 166, c.resolucao == RESOLUCOES[i], true, AcaoLauncher::de(Tipo::Resolucao, i),
            fmt::format("{}x{}", RESOLUCOES[i].first, RESOLUCOES[i].second));
  }
  // An absent setting differs from false, so the box is checked both for absent and for true.
  m.caixa(452, 167, c.moldura != false, AcaoLauncher::de(Tipo::Moldura),
          m.t("launcher.caixa.moldura"));
  m.rotulo(12, 183, m.t("launcher.rotulo.escala"));
  x = 116;
  m.opcao(x, 182, !c.escala, true, AcaoLauncher::de(Tipo::Escala), m.t("launcher.opcao.padrao"));
  for (std::uint32_t v = 1; v <= 4; ++v)
    m.opcao(x, 182, c.escala == v, true, AcaoLauncher::de(Tipo::Escala, v), fmt::format("{}x", v));
  // Zero is a choice of its own, distinct from the absent value behind the default option.
  m.opcao(x, 182, c.escala == 0u, true, AcaoLauncher::de(Tipo::Escala, 0),
          m.t("launcher.opcao.maxima"));
  m.rotulo(452, 183, m.t("launcher.rotulo.janela"));
  m.campo(IdCampo::janela, 516, 180, 112, 14);
  m.rotulo(12, 199, m.t("launcher.rotulo.driver"));
  x = 116;
  m.opcao(x, 198, !c.perfil_driver, true, AcaoLauncher::de(Tipo::Perfil),
          m.t("launcher.opcao.padrao"));
  for (std::uint32_t i = 0; i < e.perfis.size(); ++i) {
    m.opcao(x, 198, c.perfil_driver == e.perfis[i], true, AcaoLauncher::de(Tipo::Perfil, i),
            nome_do_perfil(idioma, e.perfis[i]));
  }

  // 23-29: sound.
  m.secao(218, m.t("launcher.secao.som"));
  // Kept as copies, because the controls added next could invalidate a reference. Each item starts
  // from the end of the one before, so the row adapts to the length of the translated texts.
  const auto som = m.caixa(12, 233, c.som, AcaoLauncher::de(Tipo::Som), m.t("launcher.caixa.som"));
  const auto sintetizador =
      m.rotulo(fim(som) + 24, 233, m.t("launcher.rotulo.sintetizador"), c.som ? PRETO : CINZA);
  x = fim(sintetizador) + 8;
  m.opcao(x, 232, !c.sintetizador, c.som, AcaoLauncher::de(Tipo::Sintetizador),
          m.t("launcher.opcao.padrao"));
  for (std::uint32_t i = 0; i < SINTETIZADORES.size(); ++i) {
    m.opcao(x, 232, c.sintetizador == SINTETIZADORES[i], c.som,
            AcaoLauncher::de(Tipo::Sintetizador, i),
            m.t(fmt::format("launcher.sintetizador.{}", SINTETIZADORES[i])));
  }
  m.rotulo(28, 249, m.t("launcher.rotulo.soundfont"), c.som ? PRETO : CINZA);
  m.campo(IdCampo::soundfont, 116, 246, 400, 14);
  m.procurar(IdCampo::soundfont, 244);

  // 30-37: mods.
  m.secao(268, m.t("launcher.secao.mods"));
  m.rotulo(12, 283, m.t("launcher.rotulo.pasta"));
  x = 68;
  // The three values are the numbers that the PastaMods action carries back to executar_acao.
  const int modo = modo_mods(e);
  m.opcao(x, 282, modo == 0, true, AcaoLauncher::de(Tipo::PastaMods, 0), "mods");
  m.opcao(x, 282, modo == 1, true, AcaoLauncher::de(Tipo::PastaMods, 1), "exemplos/mods");
  m.opcao(x, 282, modo == 2, true, AcaoLauncher::de(Tipo::PastaMods, 2),
          m.t("launcher.opcao.outra"));
  m.campo(IdCampo::mods, 340, 280, 176, 14);
  m.procurar(IdCampo::mods, 278);
  // At most eight mods are shown, in two rows of four.
  const std::size_t mostrados = std::min<std::size_t>(e.mods.size(), 8);
  for (std::size_t i = 0; i < mostrados; ++i) {
    const auto& mod = e.mods[i];
    // The setting lists the mods that are switched off, so one it does not mention counts as on.
    const bool ligado = std::ranges::find(c.mods_desligados, mod.nome) == c.mods_desligados.end();
    // Index 5 lands at x = 28 + 150 = 178 and y = 299 + 14 = 313. Fifteen characters make a box at
    // most 134 wide, which fits the 150 pixel column.
    m.caixa(static_cast<std::int32_t>(28 + 150 * (i % 4)),
            static_cast<std::int32_t>(299 + 14 * (i / 4)), ligado,
            AcaoLauncher::de(Tipo::AlternarMod, static_cast<std::uint32_t>(i)),
            encurtar(fmt::format("{} {}", mod.nome, mod.versao), 15));
  }
  if (e.mods.size() > 8) {
    // Counts only the mods left out: with 11 found it says 3.
    m.rotulo(28, 327, idioma.traduzir_com("launcher.mods.mais", {{"n", e.mods.size() - 8}}), CINZA);
  }
  if (e.mods.empty()) {
    const auto pasta = opcoes::resolver_caminho(fs::path(c.mods.value_or("mods")), e.pasta_base);
    m.rotulo(28, 299,
             idioma.traduzir_com("launcher.mods.nenhum", {{"pasta", encurtar(pasta.string(), 60)}}),
             CINZA);
  }

  // 38-45: player preferences.
  m.secao(340, m.t("launcher.secao.preferencias"));
  m.caixa(12, 355, c.preferencias, AcaoLauncher::de(Tipo::Preferencias),
          m.t("launcher.caixa.preferencias"));
  m.rotulo(300, 355, "WIN.INI:", c.preferencias ? PRETO : CINZA);
  m.campo(IdCampo::win_ini, 372, 352, 144, 14);
  m.procurar(IdCampo::win_ini, 350);
  // The two boxes of this row read "original" in opposite ways: this one is checked only for that
  // value, the next one for anything else, absent included.
  const auto velocidades =
      m.caixa(12, 371, c.velocidades == "original", AcaoLauncher::de(Tipo::Velocidades),
              m.t("launcher.caixa.velocidades"));
  const auto sem_foco =
      m.caixa(fim(velocidades) + 10, 371, c.sem_foco != "original", AcaoLauncher::de(Tipo::SemFoco),
              m.t("launcher.caixa.lenta_sem_foco"));
  // Starts 16 pixels after the second box but not left of 316. The text is then cut to what fits
  // before 628: from 316 that is 312 / 8 = 39 characters. The lower limit of 4 keeps the count
  // positive when long captions push x_ini past the margin.
  const std::int32_t x_ini = std::max(fim(sem_foco) + 16, 316);
  std::string ini;
  if (c.win_ini) {
    ini = m.t("launcher.win_ini.escolhido");
  } else if (e.win_ini_auto) {
    ini = idioma.traduzir_com("launcher.win_ini.auto",
                              {{"arquivo", encurtar(e.win_ini_auto->string(), 33)}});
  } else {
    ini = m.t("launcher.win_ini.nenhum");
  }
  m.rotulo(x_ini, 371,
           encurtar(ini, static_cast<std::size_t>(std::max<std::int32_t>(4, (628 - x_ini) / 8))),
           CINZA);

  // 46-50: the command line, the buttons and the status line.
  m.secao(388, m.t("launcher.secao.linha"));
  m.campo(IdCampo::linha, 12, 402, 616, 28, 2);
  m.caixa(12, 441, c.mostrar_launcher, AcaoLauncher::de(Tipo::MostrarLauncher),
          m.t("launcher.caixa.mostrar_launcher"));
  struct B {
    Tipo acao;
    std::string_view chave;
    std::int32_t minimo;
  };
  // The buttons are placed from right to left, so the first in the list ends up rightmost. A
  // four-letter caption needs 32 + 24 = 56 and is widened to 64: it starts at 564, and the next
  // button ends at 556.
  std::int32_t direita = 628;
  for (const B& b :
       {B{Tipo::Sair, "launcher.botao.sair", 64}, B{Tipo::Salvar, "launcher.botao.salvar", 64},
        B{Tipo::Jogar, "launcher.botao.jogar", 72}}) {
    std::string texto = m.t(b.chave);
    const auto w = std::max(largura_texto(texto) + 24, b.minimo);
    m.controles.push_back({Botao{b.acao == Tipo::Jogar, AcaoLauncher::de(b.acao), std::move(texto)},
                           direita - w, 434, w, 22});
    direita -= w + 8;
  }
  m.rotulo(12, 464, encurtar(e.status.texto, 77), e.status.cor);
  return std::move(m.controles);
}

// Copies the trimmed text of one field into its setting, then updates the state. The text itself
// is left as typed.
void aplicar_campo(EstadoLauncher& e, IdCampo campo) {
  auto& c = e.config;
  std::string texto = aparado(e.campo(campo));
  switch (campo) {
    case IdCampo::jogo:
      c.jogo = ou_ausente(std::move(texto));
      break;
    case IdCampo::save:
      // Entering a save also selects the start from a save. Clearing the field does not undo that
      // choice, and jogar then refuses to start.
      if (!texto.empty()) c.inicio = InicioLauncher::save;
      c.save = ou_ausente(std::move(texto));
      break;
    case IdCampo::soundfont:
      c.soundfont = ou_ausente(std::move(texto));
      break;
    case IdCampo::mods:
      c.mods = ou_ausente(std::move(texto));
      break;
    case IdCampo::win_ini:
      c.win_ini = ou_ausente(std::move(texto));
      break;
    case IdCampo::janela:
      if (texto.empty()) {
        c.janela.reset();
      } else if (auto t = opcoes::ler_tamanho("--janela", texto, e.lingua())) {
        c.janela = *t;
      } else {
        // A size that cannot be read keeps the previous setting and returns before the update; the
        // typed text stays in the field.
        status(e, e.lingua().traduzir("launcher.erro.janela"), COR_ERRO);
        return;
      }
      break;
    case IdCampo::linha:
      return;  // applied when its editing ends
  }
  atualizar(e);
}

void definir_campo(EstadoLauncher& e, IdCampo campo, const fs::path& caminho) {
  CampoLauncher& f = e.campo(campo);
  f.texto = caminho.string();
  // The cursor counts characters, not bytes, and goes after the last one.
  f.cursor = caracteres(f.texto);
  if (campo == IdCampo::mods) e.config.mods = f.texto;
  aplicar_campo(e, campo);
  // Follows aplicar_campo so that the message describes the new folder, not the previous one.
  if (campo == IdCampo::jogo) status_da_pasta(e);
  preencher_campos(e);
  atualizar(e);
}

ResultadoAcao jogar(EstadoLauncher& e) {
  // Nothing is saved or started until the folder is valid and a start from a save has its file; a
  // refusal leaves the launcher open with the reason in the status line.
  if (!e.verificacao.valida) {
    status(e,
           e.lingua().traduzir_com("launcher.erro.pasta_jogo",
                                   {{"motivo", validar_pasta(e, e.lingua())}}),
           COR_ERRO);
    return ResultadoAcao::continuar();
  }
  if (e.config.inicio == InicioLauncher::save && !e.config.save) {
    status(e, e.lingua().traduzir("launcher.erro.sem_save"), COR_ERRO);
    return ResultadoAcao::continuar();
  }
  // Saving does not decide the start: if writing fails, the words are returned all the same.
  // Without a settings path it is skipped, as salvar would only report an error.
  if (e.caminho_config) salvar(e);
  return ResultadoAcao::jogar(config_para_argumentos(e.config));
}

void salvar(EstadoLauncher& e) {
  const auto& idioma = e.lingua();
  if (!e.caminho_config) {
    status(e, idioma.traduzir("launcher.status.sem_pasta_usuario"), COR_ERRO);
    return;
  }
  // Success and failure are told only through the status line; the caller gets no result.
  if (auto r = gravar_config(e.config, *e.caminho_config); !r) {
    status(e, idioma.traduzir_com("launcher.status.nao_salvou", {{"erro", r.error()}}), COR_ERRO);
    return;
  }
  status(e, idioma.traduzir_com("launcher.status.salva", {{"arquivo", e.caminho_config->string()}}),
         COR_SUCESSO);
}

ResultadoAcao executar_acao(EstadoLauncher& e, const AcaoLauncher& acao) {
  // Focusing the field already in edit must not end its edit. Any other action ends it first, so
  // that the typed text is in the settings before the action uses them. If the text is refused the
  // action is dropped, even Sair.
  const bool mesmo_campo = acao.tipo == Tipo::Focar && e.foco == acao.campo();
  if (!mesmo_campo && !terminar_edicao(e)) return ResultadoAcao::continuar();
  auto& c = e.config;
  const auto v = acao.valor;
  switch (acao.tipo) {
    case Tipo::Procurar:
      escolher_arquivo(e, acao.campo());
      break;
    case Tipo::Focar:
      e.foco = acao.campo();
      break;
    case Tipo::Inicio:
      // A missing number means the first start, and larger ones are capped at 2, the last entry of
      // the row.
      c.inicio = static_cast<InicioLauncher>(std::min<std::uint32_t>(v.value_or(0), 2));
      break;
    case Tipo::Tipo:
      if (v && *v < TIPOS.size()) {
        c.tipo = std::string(TIPOS[*v]);
        // Picking a type implies a new game, the only start for which the type options are active.
        c.inicio = InicioLauncher::novo_jogo;
      }
      break;
    case Tipo::Resolucao:
      // A missing or out-of-range number clears the setting, which marks the default option again;
      // the driver profile and the synthesizer follow the same rule.
      c.resolucao = v && *v < RESOLUCOES.size() ? std::optional(RESOLUCOES[*v]) : std::nullopt;
      break;
    case Tipo::Escala:
      c.escala = v;
      break;
    case Tipo::Moldura:
      c.moldura = c.moldura == false ? std::nullopt : std::optional(false);
      // Switches between absent and false and never stores true; a true already in the settings
      // becomes false.
      break;
    case Tipo::Perfil:
      c.perfil_driver = v && *v < e.perfis.size() ? std::optional(e.perfis[*v]) : std::nullopt;
      break;
    case Tipo::Som:
      c.som = !c.som;
      break;
    case Tipo::Sintetizador:
      c.sintetizador = v && *v < SINTETIZADORES.size()
                           ? std::optional(std::string(SINTETIZADORES[*v]))
                           : std::nullopt;
      break;
    case Tipo::PastaMods: {
      CampoLauncher& campo = e.campo(IdCampo::mods);
      // The two fixed folders blank the text field. The third choice, or a missing number, takes
      // the field's text, or an explicit "mods" if it is blank, which is not the same as the
      // absent setting of choice 0.
      if (v == 0u) {
        c.mods.reset();
        campo.texto.clear();
      } else if (v == 1u) {
        c.mods = "exemplos/mods";
        campo.texto.clear();
      } else {
        const std::string texto = aparado(campo);
        c.mods = texto.empty() ? std::string("mods") : texto;
      }
      break;
    }
    case Tipo::AlternarMod:
      // The index refers to the list as it was when the controls were built, so it is checked
      // against the current one.
      if (v && *v < e.mods.size()) {
        const std::string& nome = e.mods[*v].nome;
        const auto it = std::ranges::find(c.mods_desligados, nome);
        if (it != c.mods_desligados.end())
          c.mods_desligados.erase(it);
        else
          c.mods_desligados.push_back(nome);
      }
      break;
    case Tipo::Preferencias:
      c.preferencias = !c.preferencias;
      break;
    case Tipo::Velocidades:
      c.velocidades =
          c.velocidades == "original" ? std::nullopt : std::optional<std::string>("original");
      break;
    case Tipo::SemFoco:
      c.sem_foco = c.sem_foco == "original" ? std::nullopt : std::optional<std::string>("original");
      break;
    case Tipo::MostrarLauncher:
      c.mostrar_launcher = !c.mostrar_launcher;
      break;
    case Tipo::TrocarIdioma:
      // A missing number becomes the list's size, an index that names no language.
      trocar_idioma(e, v.value_or(e.idiomas.size()));
      break;
    case Tipo::Jogar:
      // Returns at once, as Sair does, without the refill and update below.
      return jogar(e);
    case Tipo::Salvar:
      salvar(e);
      break;
    case Tipo::Sair:
      return ResultadoAcao::sair();
  }
  // The action may have changed settings that the fields display, so their text is refilled from
  // the settings before the state is updated.
  preencher_campos(e);
  atualizar(e);
  return ResultadoAcao::continuar();
}

}  // namespace programa::launcher
